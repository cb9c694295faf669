// Building the geometry of a layer of 2 000 particles: the batched triangle list the store draws, against the naive
// way of one configured sprite per particle whose four corners are transformed one by one (what drawing each sprite
// costs on the CPU before its own draw call). Both run in the same process; the ratio is printed at the end.
#include "match/particle_geometry.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int ParticleCount = 2000;
constexpr int TextureCount = 8;

// Addresses standing in for textures: the geometry only compares them and asks their size (a real texture needs a
// GPU context to exist at all).
alignas(sf::Texture) unsigned char textureStandIns[TextureCount][sizeof(sf::Texture)];

const sf::Texture* standIn(int index)
{
    return reinterpret_cast<const sf::Texture*>(textureStandIns[index]);
}

sf::Vector2u standInSize(const sf::Texture*)
{
    return {64, 64};
}

// A match-like layer: long runs of one spark texture (teleport trails, bursts) between flames whose smoke and fire
// textures change from one particle to the next.
std::vector<rz::Particle> matchLayer()
{
    std::vector<rz::Particle> particles;
    for (int index = 0; index < ParticleCount; ++index) {
        rz::Particle particle;
        const bool flame = (index / 100) % 4 == 3;
        particle.texture = flame ? standIn(1 + index % (TextureCount - 1)) : standIn(0);
        particle.blend = flame && index % 3 != 2 ? sf::BlendAlpha : sf::BlendAdd;
        particle.position = {static_cast<float>(index % 200) - 100.0f, static_cast<float>(index / 200) * 10.0f};
        particle.scale = {0.06f + 0.0001f * static_cast<float>(index % 50), 0.06f};
        particle.rotation = index * 37 % 360;
        particle.life = 1 + index % 48;
        particle.fadeTicks = 48.0f;
        particle.color = {255, 200, 100, 255};
        particles.push_back(particle);
    }
    return particles;
}

void BM_BatchedGeometry(benchmark::State& state)
{
    std::vector<rz::Particle> particles = matchLayer();
    rz::ParticleGeometry geometry;
    for (auto _ : state) {
        rz::buildParticleGeometry(particles, geometry, &standInSize);
        benchmark::DoNotOptimize(geometry.vertices.data());
    }
    state.counters["batches"] = static_cast<double>(geometry.batches.size());
    state.SetItemsProcessed(state.iterations() * ParticleCount);
}
BENCHMARK(BM_BatchedGeometry);

void BM_NaiveSpritePerParticle(benchmark::State& state)
{
    std::vector<rz::Particle> particles = matchLayer();
    std::vector<sf::Vertex> corners;
    corners.reserve(4);
    for (auto _ : state) {
        for (const rz::Particle& particle : particles) {
            sf::Sprite sprite;
            const sf::Vector2u size = standInSize(particle.texture);
            sprite.setTextureRect(sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
            sprite.setTexture(*particle.texture, false); // the rectangle is set: the texture is not looked into
            sprite.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
            sprite.setPosition(particle.position);
            sprite.setRotation(static_cast<float>(particle.rotation));
            sprite.setScale(particle.scale);
            sprite.setColor(sf::Color(255, 200, 100, rz::particleAlpha(particle)));
            // What drawing this one sprite does on the CPU: its transform applied to its four corners.
            const sf::Transform& transform = sprite.getTransform();
            const sf::FloatRect bounds = sprite.getLocalBounds();
            corners.clear();
            corners.emplace_back(transform.transformPoint(0.0f, 0.0f), sprite.getColor());
            corners.emplace_back(transform.transformPoint(bounds.width, 0.0f), sprite.getColor());
            corners.emplace_back(transform.transformPoint(bounds.width, bounds.height), sprite.getColor());
            corners.emplace_back(transform.transformPoint(0.0f, bounds.height), sprite.getColor());
            benchmark::DoNotOptimize(corners.data());
            benchmark::ClobberMemory();
        }
    }
    state.counters["batches"] = ParticleCount; // one draw call each
    state.SetItemsProcessed(state.iterations() * ParticleCount);
}
BENCHMARK(BM_NaiveSpritePerParticle);

// Remembers each benchmark's time per iteration so that main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                secondsPerIteration[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    std::map<std::string, double> secondsPerIteration;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto batched = reporter.secondsPerIteration.find("BM_BatchedGeometry");
    const auto naive = reporter.secondsPerIteration.find("BM_NaiveSpritePerParticle");
    if (batched != reporter.secondsPerIteration.end() && naive != reporter.secondsPerIteration.end()
        && batched->second > 0.0)
        std::cout << "naive / batched CPU time for " << ParticleCount
                  << " particles: " << naive->second / batched->second << " (and " << ParticleCount
                  << " draw calls against the batched run's few)\n";
    benchmark::Shutdown();
    return 0;
}
