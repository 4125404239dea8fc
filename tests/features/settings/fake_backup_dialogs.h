#pragma once

#include "core/files/open_file_dialog.h"
#include "core/files/save_file_dialog.h"

#include <optional>
#include <string>
#include <vector>

namespace zentrik::testing {

// Save and open dialogs that answer a set path, or none (cancelled), and
// record what they were asked.
class FakeSaveFileDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<std::string>> chooseSavePath(SaveFileDialogOptions options) const override {
        asked.push_back(options);
        co_return answer;
    }
    std::optional<std::string> answer;
    mutable std::vector<SaveFileDialogOptions> asked;
};

class FakeOpenFileDialog final : public OpenFileDialog {
public:
    QCoro::Task<std::optional<std::string>> chooseOpenPath(OpenFileDialogOptions options) const override {
        asked.push_back(options);
        co_return answer;
    }
    std::optional<std::string> answer;
    mutable std::vector<OpenFileDialogOptions> asked;
};

}  // namespace zentrik::testing
