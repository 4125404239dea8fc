// The real QtQuick.Dialogs implementations over an offscreen window: what the dialogs are opened with, and
// how their answers come back to the awaiting code.

#include "core/files/dialog_linked_audio_picker.h"
#include "core/files/system_linked_audio_picker_client.h"
#include "core/files/system_save_file_dialog.h"
#include "file_test_support.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

class QuickFileDialogsTest : public ::testing::Test {
protected:
    QuickFileDialogsTest() {
        window.resize(800, 600);
        window.show();
    }

    // The dialog the window holds while one is open.
    QObject *openDialog() {
        QObject *found = nullptr;
        static_cast<void>(QTest::qWaitFor([&] {
            for (QObject *child : window.children()) {
                if (child->inherits("QQuickFileDialog") && child->property("visible").toBool()) found = child;
            }
            return found != nullptr;
        }));
        return found;
    }

    // Selects a file in the dialog's own view (the non-native dialog of this platform), as the user would.
    void select(const QString &path) {
        const auto views = window.findChildren<QObject *>();
        const auto view = std::find_if(views.begin(), views.end(), [](QObject *object) {
            return object->inherits("QQuickFileDialogImpl");
        });
        ASSERT_NE(view, views.end());
        (*view)->setProperty("selectedFile", QUrl::fromLocalFile(path));
    }

    // Starts the task, lets the test answer the dialog that opens, and answers the task's result.
    template <typename T, typename Answer>
    T answered(QCoro::Task<T> task, Answer answer) {
        std::optional<T> result;
        std::exception_ptr failure;
        auto run = [&]() -> QCoro::Task<void> {
            try {
                result = co_await std::move(task);
            } catch (...) {
                failure = std::current_exception();
            }
        };
        auto running = run();
        QObject *dialog = openDialog();
        if (!dialog) throw std::runtime_error("no dialog opened");
        answer(*dialog);
        static_cast<void>(QTest::qWaitFor([&] { return result.has_value() || failure; }));
        if (failure) std::rethrow_exception(failure);
        if (!result) throw std::runtime_error("the dialog's answer never arrived");
        return *result;
    }

    // The named item of the dialog's own view (the non-native dialog of this platform).
    QObject *dialogItem(const QString &name) {
        for (QObject *object : window.findChildren<QObject *>()) {
            if (object->objectName() == name && object->property("visible").toBool()) return object;
        }
        return nullptr;
    }
    // The dialog's button with the text.
    QObject *dialogButton(const QString &text) {
        for (QObject *object : window.findChildren<QObject *>()) {
            if (object->inherits("QQuickAbstractButton") && object->property("text").toString() == text &&
                object->property("visible").toBool())
                return object;
        }
        return nullptr;
    }

    QQmlEngine engine;
    QQuickWindow window;
    FileDialogFolders folders;
};

TEST_F(QuickFileDialogsTest, TheOpenDialogOffersOneFileOfTheNineAudioExtensions) {
    SystemLinkedAudioPickerClient client(engine, window, folders);
    DialogLinkedAudioPicker picker(client);

    const auto picked = answered(picker.pickAudioFile(), [](QObject &dialog) {
        EXPECT_EQ(dialog.property("nameFilters").toStringList(),
                  QStringList{"Audio files (*.aac *.aif *.aiff *.flac *.m4a *.mp3 *.mp4 *.ogg *.wav)"});
        EXPECT_EQ(dialog.property("fileMode").toInt(), 0);  // FileDialog.OpenFile: one file
        EXPECT_EQ(dialog.property("title").toString(), QString());
        QMetaObject::invokeMethod(&dialog, "reject");
    });

    EXPECT_EQ(picked, std::nullopt);
}

TEST_F(QuickFileDialogsTest, TheOpenDialogAnswersTheChosenLocalFile) {
    SystemLinkedAudioPickerClient client(engine, window, folders);
    DialogLinkedAudioPicker picker(client);
    QTemporaryDir music;
    const QString file = music.filePath("Intro Take 2.wav");
    testing::writeFile(file, "audio");

    const auto picked = answered(picker.pickAudioFile(), [&](QObject &dialog) {
        dialog.setProperty("currentFolder", QUrl::fromLocalFile(music.path()));
        select(file);
        QMetaObject::invokeMethod(&dialog, "accept");
    });

    EXPECT_EQ(picked, PickedLinkedAudioFile(file.toStdString(), "Intro Take 2.wav"));
}

// The dialogs start in a folder that exists: the documents folder (music for
// audio), else the home folder, then where the user last chose a file of the kind.
TEST_F(QuickFileDialogsTest, TheSaveDialogStartsInAFolderThatExistsAndTakesATypedName) {
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", previousHome); });
    SystemSaveFileDialog saveDialog(engine, window, folders);
    SaveFileDialogOptions options;
    options.kind = FileKind::exportedAudio;
    options.title = "Save Export";
    options.suggestedFileName = "Song_2024.mp3";
    options.fileTypeName = "MP3 audio";
    options.extensions = {"mp3"};
    const auto in = [&](const QString &folder) { return QDir(home.path()).filePath(folder); };

    // No documents folder: the home folder, with the suggested name.
    auto path = answered(saveDialog.chooseSavePath(options), [&](QObject &dialog) {
        EXPECT_EQ(dialog.property("title").toString(), "Save Export");
        EXPECT_EQ(dialog.property("nameFilters").toStringList(), QStringList{"MP3 audio (*.mp3)"});
        EXPECT_EQ(dialog.property("fileMode").toInt(), 2);  // FileDialog.SaveFile
        EXPECT_EQ(dialog.property("currentFolder").toUrl(), QUrl::fromLocalFile(home.path()));
        EXPECT_EQ(dialog.property("selectedFile").toUrl(), QUrl::fromLocalFile(in("Song_2024.mp3")));
        EXPECT_NE(dialogButton("Save"), nullptr);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(path, in("Song_2024.mp3").toStdString());

    // In another folder, empty, a typed name without its extension: Save takes it at once.
    QDir(home.path()).mkpath("Documents/Exports");
    path = answered(saveDialog.chooseSavePath(options), [&](QObject &dialog) {
        EXPECT_EQ(dialog.property("currentFolder").toUrl(), QUrl::fromLocalFile(home.path()))
            << "the folder last used in the session";
        dialog.setProperty("currentFolder", QUrl::fromLocalFile(in("Documents/Exports")));
        QObject *field = dialogItem("fileNameTextField");
        ASSERT_NE(field, nullptr);
        QMetaObject::invokeMethod(field, "forceActiveFocus");
        for (const char key : std::string("Encore")) QTest::keyClick(&window, key);
        QObject *save = dialogButton("Save");
        ASSERT_NE(save, nullptr);
        EXPECT_TRUE(save->property("enabled").toBool()) << "a typed name is enough";
        QMetaObject::invokeMethod(save, "clicked");
    });
    EXPECT_EQ(path, in("Documents/Exports/Encore.mp3").toStdString());

    // The next export starts where the last one went; a backup starts in the documents folder.
    path = answered(saveDialog.chooseSavePath(options), [&](QObject &dialog) {
        EXPECT_EQ(dialog.property("currentFolder").toUrl(), QUrl::fromLocalFile(in("Documents/Exports")));
        QMetaObject::invokeMethod(&dialog, "reject");
    });
    EXPECT_EQ(path, std::nullopt);
    options.kind = FileKind::backup;
    path = answered(saveDialog.chooseSavePath(options), [&](QObject &dialog) {
        EXPECT_EQ(dialog.property("currentFolder").toUrl(), QUrl::fromLocalFile(in("Documents")));
        QMetaObject::invokeMethod(&dialog, "reject");
    });
    EXPECT_EQ(folders.startFolder(FileKind::linkedAudio), home.path()) << "no music folder";
    QDir(home.path()).mkdir("Music");
    EXPECT_EQ(folders.startFolder(FileKind::linkedAudio), in("Music"));
}

TEST_F(QuickFileDialogsTest, ClosingTheWindowCancelsAnOpenDialog) {
    auto window = std::make_unique<QQuickWindow>();
    window->show();
    SystemLinkedAudioPickerClient client(engine, *window, folders);
    DialogLinkedAudioPicker picker(client);
    std::optional<std::optional<PickedLinkedAudioFile>> result;
    auto run = [&]() -> QCoro::Task<void> { result = co_await picker.pickAudioFile(); };

    auto running = run();
    QTest::qWait(10);
    window.reset();

    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::nullopt);
}

}  // namespace
}  // namespace zentrik
