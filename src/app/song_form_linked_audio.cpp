/*
 * Ties one backing-track section to a song form: the form owns this object as its child, and this
 * object owns the section and tells it of the form's state changes.
 */
#include "app/song_form_linked_audio.h"

#include "async/guarded.h"

namespace zentrik {

SongFormLinkedAudio::SongFormLinkedAudio(SongEditorForm &form, LinkedAudioSectionServices services)
    : QObject(&form), _form(form) {
    // The section is made before the connection, whose callback dereferences it.
    _section = std::make_unique<LinkedAudioSectionController>(std::move(services), *this);
    connect(&form, &SongEditorForm::stateChanged, this,
            zt::async::guarded([this] { _section->formChanged(); }));
}

SongFormLinkedAudio::~SongFormLinkedAudio() = default;

SongFormLinkedAudio &SongFormLinkedAudio::of(SongEditorForm &form,
                                             const std::function<LinkedAudioSectionServices()> &services) {
    // An existing child is returned without calling services.
    if (auto *joined = form.findChild<SongFormLinkedAudio *>(QString(), Qt::FindDirectChildrenOnly))
        return *joined;
    return *new SongFormLinkedAudio(form, services());
}

}  // namespace zentrik
