#pragma once

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>
#include <string>
#include <vector>

class QQmlEngine;
class QWindow;

namespace zentrik {

// Opens one dialog of the Zentrik.Files QML module (by its file name, such as "OpenDialog") over the window,
// with the given initial properties, and waits for the user: the local path of the chosen file, or none when
// cancelled or when the window closes first. In Qt's own save dialog (where there is no native one) a typed
// name counts at once, so that Save takes a new name in any folder.
QCoro::Task<std::optional<QString>> runFileDialog(QQmlEngine &engine, QWindow &window, QString component,
                                                  QVariantMap properties);

QStringList toQStringList(const std::vector<std::string> &values);

}  // namespace zentrik
