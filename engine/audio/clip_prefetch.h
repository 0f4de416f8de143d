// Sound files read ahead on a thread of their own while start-up goes on, so that the frame that
// first plays them (a window's first frame starts the music) does not wait for the disk.
// AudioClip::load of a file read ahead takes that clip, or its fault to log, once; later loads
// read the file again.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio.h"

namespace eng {

// Starts reading every .wav file directly in `folder`, in name order. A folder that is not there
// reads nothing. Again while a reading is under way: waits for it first.
void prefetchClipFolder(const std::filesystem::path& folder);

struct PrefetchedClip {
  std::shared_ptr<AudioClip> clip;  // nullptr when the file could not be read
  std::string error;                // then why, as AudioClip::load would log it
};
// The clip read ahead for `file`, waiting for it if its reading is under way; nullopt when it
// was not read ahead (or was taken already).
std::optional<PrefetchedClip> takePrefetchedClip(const std::filesystem::path& file);

}  // namespace eng
