#pragma once

namespace platform {

// Whether the desktop's sound server (PulseAudio, or PipeWire speaking its protocol) takes a
// connection on its socket; asked before an audio output is made. Where none answers, that is said
// once, in one line, and the media library's own complaints about it are left out from then on.
bool SoundServerAnswers();

} // namespace platform
