#pragma once

#include <QObject>
#include <QUrl>

#include <optional>

namespace zentrik {

// Carries the answer of one QML file dialog back to C++, which awaits answered(). Only the first answer
// counts.
class FileDialogReply final : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void accept(const QUrl &file);
    Q_INVOKABLE void reject();

    bool isAnswered() const noexcept { return _answered; }
    // The chosen file; none when the dialog was cancelled.
    const std::optional<QUrl> &file() const noexcept { return _file; }

signals:
    void answered();

private:
    void answer(std::optional<QUrl> file);

    bool _answered = false;
    std::optional<QUrl> _file;
};

}  // namespace zentrik
