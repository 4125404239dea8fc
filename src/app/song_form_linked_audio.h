#pragma once

#include "features/linked_audio/linked_audio_section_controller.h"
#include "features/songs/song_editor_form.h"

#include <QObject>

#include <functional>
#include <memory>

namespace zentrik {

// Joins a song editor's form and its backing-track section: the section
// reads and sets the form's working record, queues files in the form's
// deletion queue and has its offset field checked with the form's fields.
// A child of the form, so the section (and a preview it plays) ends with it.
class SongFormLinkedAudio final : public QObject, public LinkedAudioSectionForm {
    Q_OBJECT
public:
    SongFormLinkedAudio(SongEditorForm &form, LinkedAudioSectionServices services);
    ~SongFormLinkedAudio() override;

    LinkedAudioSectionController &section() { return *_section; }

    // The form's one joined section, made on first use.
    static SongFormLinkedAudio &of(SongEditorForm &form,
                                   const std::function<LinkedAudioSectionServices()> &services);

    std::optional<LinkedAudioFile> linkedAudio() const override { return _form.linkedAudio(); }
    void setLinkedAudio(std::optional<LinkedAudioFile> record) override {
        _form.setLinkedAudio(std::move(record));
    }
    void queueFileDeletion(std::string path) override { _form.queueFileDeletion(std::move(path)); }
    void setOffsetField(std::optional<std::string> text, std::optional<std::int64_t> maximum) override {
        _form.setLinkedAudioOffsetField(std::move(text), maximum);
    }
    QString offsetError() const override { return _form.state().linkedAudioOffsetError; }

private:
    SongEditorForm &_form;
    std::unique_ptr<LinkedAudioSectionController> _section;
};

}  // namespace zentrik
