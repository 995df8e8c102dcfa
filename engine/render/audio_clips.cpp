/*
 * Resolves clip names to lengths and decoded samples, doing no more file work than the question
 * needs. Length, Knows and Samples all go through Look, which creates the entry, searches the
 * folder once and reads the length; only Samples decodes. A failure stays in the entry, so a bad
 * clip is not tried again until UseFolder resets it.
 */
#include "engine/render/audio_clips.h"

#include "engine/audio/audio_file.h"
#include "engine/core/log.h"

namespace engine {

void AudioClips::UseFolder(std::filesystem::path folder) {
  folder_ = std::move(folder);
  // Entries with decoded samples are passed over and go on playing the old folder's sound.
  for (auto& [name, entry] : entries_)
    if (!entry.samples) {
      // Searched again in the new folder; an authored length stays.
      entry.file.reset();
      entry.fileLength.reset();
      entry.broken = false;
      entry.looked = false;
    }
}

void AudioClips::SetLength(std::string clip, float seconds) {
  // The negated test also refuses NaN, which `seconds <= 0` would let through.
  if (!(seconds > 0.0f)) {
    LogError("AudioClips: clip \"" + clip + "\" cannot last " + std::to_string(seconds) +
             " seconds");
    return;
  }
  entries_[std::move(clip)].described = seconds;
}

AudioClips::Entry& AudioClips::Look(std::string_view clip) {
  Entry& entry = entries_[std::string(clip)];
  // Without a folder `looked` stays false, so the search still happens once one is set.
  if (entry.looked || folder_.empty()) return entry;
  entry.looked = true;
  entry.file = FindAudioClipFile(folder_, clip);
  if (!entry.file) {
    // A described clip needs no file, so a missing one is neither logged nor marked broken.
    if (!entry.described)
      MarkBroken(entry, std::string(clip),
                 "no file " + (folder_ / (std::string(clip) + ".ogg")).string() + " or .wav");
    return entry;
  }
  Result<double> length = ReadAudioFileLength(*entry.file);
  if (!length)
    MarkBroken(entry, std::string(clip), length.error());
  else
    entry.fileLength = static_cast<float>(length.value());
  return entry;
}

void AudioClips::MarkBroken(Entry& entry, const std::string& clip, const std::string& why) {
  entry.broken = true;
  LogError("AudioClips: clip \"" + clip + "\" plays silent: " + why);
}

float AudioClips::Length(std::string_view clip) {
  Entry& entry = Look(clip);
  // The order is the precedence: a described length beats any file, and decoded samples beat the
  // length read earlier.
  if (entry.described) return *entry.described;
  if (entry.samples) return static_cast<float>(entry.samples->seconds());
  if (entry.fileLength && *entry.fileLength > 0.0f) return *entry.fileLength;
  return kDefaultLength;
}

bool AudioClips::Knows(std::string_view clip) {
  const Entry& entry = Look(clip);
  return entry.described || (entry.file && !entry.broken);
}

std::shared_ptr<const AudioClip> AudioClips::Samples(std::string_view clip) {
  Entry& entry = Look(clip);
  // A described clip without a file also leaves here with null: it has a length but no sound.
  if (entry.samples || entry.broken || !entry.file) return entry.samples;
  Result<AudioClip> decoded = ReadAudioFile(*entry.file);
  if (!decoded) {
    MarkBroken(entry, std::string(clip), decoded.error());
    return nullptr;
  }
  entry.samples = std::make_shared<const AudioClip>(std::move(decoded).value());
  return entry.samples;
}

}  // namespace engine
