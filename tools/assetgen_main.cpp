// Asset generator: writes every texture, sound and music file of the client under the given root.
// Deterministic (fixed seeds) so that every build produces the same files; jobs run on all cores.
// Usage: rz-assetgen ROOT [PREFIX...]; with prefixes, only the assets whose names start with one of them.
#include "asset_jobs.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

namespace gen {

std::string texturePath(const std::string& root, const std::string& name)
{
    return root + "/texture/" + name + ".png";
}

std::string audioPath(const std::string& root, const std::string& relative)
{
    return root + "/audio/" + relative;
}

} // namespace gen

int main(int argc, char** argv)
{
    const std::string root = argc > 1 ? argv[1] : "assets";
    const auto started = std::chrono::steady_clock::now();

    gen::JobList jobs;
    // The slow jobs (music) go first so that the workers finish together.
    gen::addMusicJobs(jobs);
    gen::addSheetJobs(jobs);
    gen::addSoundJobs(jobs);
    gen::addEnvironmentJobs(jobs);
    gen::addUiJobs(jobs);
    gen::addCharacterJobs(jobs);
    gen::addParticleJobs(jobs);
    gen::addItemJobs(jobs);

    if (argc > 2) {
        const std::vector<std::string> prefixes(argv + 2, argv + argc);
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                                  [&](const gen::AssetJob& job) {
                                      return std::none_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) {
                                          return job.name.compare(0, p.size(), p) == 0;
                                      });
                                  }),
                   jobs.end());
    }

    for (const char* folder : {"texture", "audio/sound", "audio/music", "font"})
        std::filesystem::create_directories(root + "/" + folder);

    std::atomic<size_t> nextJob{0};
    std::mutex failuresLock;
    std::vector<std::string> failures;
    auto worker = [&] {
        for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
            if (!jobs[i].make(root)) {
                std::lock_guard<std::mutex> lock(failuresLock);
                failures.push_back(jobs[i].name);
            }
        }
    };
    const unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i)
        threads.emplace_back(worker);
    worker();
    for (auto& t : threads)
        t.join();

    if (!failures.empty()) {
        for (const auto& name : failures)
            std::cerr << "rz-assetgen: could not write " << name << '\n';
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "rz-assetgen: " << jobs.size() << " assets in " << root << " (" << seconds << " s)\n";
    return 0;
}
