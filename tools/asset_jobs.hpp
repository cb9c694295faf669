// The generator's work list: each asset family adds one job per file it writes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gen {

struct AssetJob {
    std::string name;                             // what the job writes, for messages
    std::function<bool(const std::string&)> make; // takes the asset root; false when writing failed
};
using JobList = std::vector<AssetJob>;

// "<root>/texture/<name>.png", the file the client's asset store reads for a texture name.
std::string texturePath(const std::string& root, const std::string& name);
// "<root>/audio/<relative>", e.g. "sound/tick.wav" or "music/one_minute.ogg".
std::string audioPath(const std::string& root, const std::string& relative);

void addMusicJobs(JobList& jobs);
void addSoundJobs(JobList& jobs);
void addEnvironmentJobs(JobList& jobs);
void addUiJobs(JobList& jobs);
void addCharacterJobs(JobList& jobs);
void addParticleJobs(JobList& jobs);
void addSheetJobs(JobList& jobs);
void addItemJobs(JobList& jobs);

} // namespace gen
