#pragma once
// Virizover, the asset store: textures, decoded images and fonts by short name, loaded from "./assets/" on
// first use and kept for the whole run. Every lookup returns something usable; references never dangle.
// Two threads use it (frame loop, packet thread): every operation holds one store lock for its whole length.
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstddef>
#include <mutex>
#include <string>

namespace rz {

// Where the asset tree lives; a full path is root + directory + relative name.
struct AssetDirectories {
    std::string root;
    std::string audio;
    std::string definition; // assigned, read by nothing
    std::string font;
    std::string shader; // assigned, read by nothing
    std::string stage;  // assigned, read by nothing
    std::string texture;
};

// Prints the Metis banner; nothing else.
void initializeMetis();
// Prints the Virizover banner, assigns the directories and builds the placeholder "n/a" from "_na.png".
void initializeAssets();

// Never fails: a name whose file is missing or broken gets the placeholder, and is never probed again.
sf::Texture& getTexture(const std::string& name);
// The decoded image of a texture name; an empty (0 x 0) image until getTexture has loaded it. Only names asked
// for here keep their pixels once their texture is made (decoded again if they had been let go).
sf::Image& getImage(const std::string& name);
// The caller of getImage is done with the pixels: they are let go (the entry stays, empty) until asked again.
void releaseImage(const std::string& name);
// The texture is drawn only through a copy made elsewhere (the particle atlas): its storage shrinks to one clear
// pixel. The entry and its address stay, so it still names what it named. Unknown names and the placeholder are
// left alone.
void releaseTexturePixels(const std::string& name);
// Tries name.otf then name.ttf under the font directory; an empty font when neither loads (never retried).
sf::Font& getFont(const std::string& name);
// Decodes one file of the texture directory into the image cache under name; file "" means name + ".png".
bool loadImage(const std::string& name, const std::string& file = std::string());
// root + audio directory once initialised, empty before (does not initialise).
std::string audioDirectory();

// The directory settings (tests corrupt the texture directory to see it repaired).
AssetDirectories& assetDirectories();

// Every image decode in the process holds this lock (the store's loads and the avatar cache's), so that
// decoding never runs on two threads at once. The store takes it inside its own lock: never call the store
// while holding it.
std::mutex& imageDecodeMutex();

// Past this many distinct failed texture names the store stops decoding, logging and remembering new
// missing names (a hostile server could otherwise name textures without end); files that exist still load.
constexpr std::size_t maxRememberedFailedTextures = 4096;

} // namespace rz
