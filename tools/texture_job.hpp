// Shorthand for texture jobs: paint a canvas, save it under its texture name.
#pragma once

#include "asset_jobs.hpp"
#include "canvas.hpp"

#include <functional>

namespace gen {

inline void addTexture(JobList& jobs, const std::string& name, std::function<Canvas()> paint)
{
    jobs.push_back({name, [name, paint](const std::string& root) { return paint().savePng(texturePath(root, name)); }});
}

} // namespace gen
