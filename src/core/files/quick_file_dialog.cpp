#include "core/files/quick_file_dialog.h"

#include "core/files/file_dialog_reply.h"

#include <QCoro/QCoroSignal>

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>

#include <stdexcept>

namespace zentrik {

QCoro::Task<std::optional<QUrl>> runFileDialog(QQmlEngine &engine, QWindow &window, QString component,
                                               QVariantMap properties) {
    QQmlComponent dialogComponent(&engine,
                                  QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/Files/%1.qml").arg(component)));
    if (!dialogComponent.isReady()) throw std::runtime_error(dialogComponent.errorString().toStdString());
    FileDialogReply reply;
    properties.insert(QStringLiteral("reply"), QVariant::fromValue<QObject *>(&reply));
    properties.insert(QStringLiteral("parentWindow"), QVariant::fromValue(&window));
    // The dialog opens itself once created.
    const QPointer<QObject> dialog = dialogComponent.createWithInitialProperties(properties);
    if (!dialog) throw std::runtime_error(dialogComponent.errorString().toStdString());
    // The window owns the open dialog: closing the window ends the wait as a cancel.
    dialog->setParent(&window);
    QObject::connect(dialog, &QObject::destroyed, &reply, &FileDialogReply::reject);
    if (!reply.isAnswered()) co_await qCoro(&reply, &FileDialogReply::answered);
    if (dialog) dialog->deleteLater();
    co_return reply.file();
}

QStringList toQStringList(const std::vector<std::string> &values) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(values.size()));
    for (const std::string &value : values) list.append(QString::fromStdString(value));
    return list;
}

}  // namespace zentrik
