#include "core/files/quick_file_dialog.h"

#include "core/files/file_dialog_reply.h"

#include <QCoro/QCoroSignal>

#include <QMetaMethod>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWindow>

#include <stdexcept>

namespace zentrik {

namespace {

// Hands each name typed into Qt's own save dialog to the dialog at once: it
// otherwise takes the name only when the field loses the focus, and keeps its
// Save button disabled until then in a folder where no file was chosen.
class TypedNameRelay final : public QObject {
    Q_OBJECT
public:
    TypedNameRelay(QObject &dialog, QObject &field) : QObject(&dialog), _dialog(dialog), _field(field) {}

public slots:
    void take() { _dialog.setProperty("fileName", _field.property("text")); }

private:
    QObject &_dialog;
    QObject &_field;
};

// Qt's dialog, when the platform has no native one (the one shown over the
// window); its file name field by the name Qt gives it.
void relayTypedNames(QWindow &window) {
    for (QObject *child : window.findChildren<QObject *>()) {
        if (!child->inherits("QQuickFileDialogImpl") || !child->property("visible").toBool()) continue;
        QObject *field = child->findChild<QObject *>(QStringLiteral("fileNameTextField"));
        if (!field) return;
        const QMetaObject &fields = *field->metaObject();
        const QMetaMethod edited = fields.method(fields.indexOfSignal("textEdited()"));
        auto *relay = new TypedNameRelay(*child, *field);
        const QMetaMethod take = relay->metaObject()->method(relay->metaObject()->indexOfSlot("take()"));
        if (edited.isValid()) QObject::connect(field, edited, relay, take);
        return;
    }
}

// The dialog gives a file it built from a typed name without a scheme.
QString localPathOf(const QUrl &file) {
    return file.scheme().isEmpty() ? file.path() : file.toLocalFile();
}

}  // namespace

QCoro::Task<std::optional<QString>> runFileDialog(QQmlEngine &engine, QWindow &window, QString component,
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
    relayTypedNames(window);
    if (!reply.isAnswered()) co_await qCoro(&reply, &FileDialogReply::answered);
    if (dialog) dialog->deleteLater();
    if (!reply.file()) co_return std::nullopt;
    co_return localPathOf(*reply.file());
}

QStringList toQStringList(const std::vector<std::string> &values) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(values.size()));
    for (const std::string &value : values) list.append(QString::fromStdString(value));
    return list;
}

}  // namespace zentrik

#include "quick_file_dialog.moc"
