// The asset store against a small asset tree of the test's own. Textures need a GL context, so the test
// process gets a private X server.
#include "app/animated_sheet.hpp"
#include "resources/asset_store.hpp"
#include "tests/support/process.hpp"
#include "tests/support/test_log.hpp"
#include "tests/support/xvfb.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <filesystem>
#include <thread>

namespace rz {
namespace {

namespace fs = std::filesystem;
// The test copies its fonts from this system directory, so DejaVu Sans and DejaVu Sans Mono must
// be installed there.
const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";

void writeImage(const fs::path& path, unsigned width, unsigned height, sf::Color colour)
{
    // Parent directories are created first because the names below nest, such as ui/ and
    // environment/.
    fs::create_directories(path.parent_path());
    sf::Image image;
    image.create(width, height, colour);
    ASSERT_TRUE(image.saveToFile(path.string())) << path;
}

// A private display, a working directory with ./assets/, and the store initialised there once.
class AssetTree : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The store's textures need a GL context whose connection lasts until exit, so the server
        // must end with its last client, and DISPLAY is set before any SFML call opens it.
        display = test::XvfbDisplay::endingWithLastClient(320, 240);
        ASSERT_TRUE(display->ready());
        ::setenv("DISPLAY", display->name().c_str(), 1);
        directory = std::make_unique<test::TemporaryDirectory>();
        // The old working directory is kept so TearDown can step out of the temporary tree before
        // removing it.
        previous = fs::current_path();
        fs::current_path(directory->path());

        const fs::path texture = "assets/texture";
        sf::Image checker;
        checker.create(4, 4);
        for (unsigned y = 0; y < 4; ++y)
            for (unsigned x = 0; x < 4; ++x)
                checker.setPixel(x, y, (x + y) % 2 ? sf::Color::Magenta : sf::Color::Black);
        fs::create_directories(texture);
        // The 4 x 4 magenta and black checker saved as _na.png is the placeholder the store hands
        // out for "n/a" and for every name that fails to load.
        ASSERT_TRUE(checker.saveToFile((texture / "_na.png").string()));
        writeImage(texture / "ui/frame_silver.png", 8, 6, sf::Color(200, 10, 20));
        writeImage(texture / "environment/wall.png", 2, 2, sf::Color::Green);
        // Names map to name + ".png", so "environment/.png" is the file behind the name
        // "environment/"; these near-miss paths exercise the repeat rule.
        writeImage(texture / "environment/.png", 2, 2, sf::Color::Green);
        writeImage(texture / "environment.png", 2, 2, sf::Color::Green);
        writeImage(texture / "environmentX/a.png", 2, 2, sf::Color::Green);
        writeImage(texture / "envir.png", 2, 2, sf::Color::Green);
        writeImage(texture / "threads/shared.png", 3, 3, sf::Color::Blue);
        writeImage(texture / "memory/plain.png", 4, 2, sf::Color(1, 2, 3));
        // 512 x 512 pixels at 4 bytes is 1,048,576 bytes, large enough to show in the allocator
        // counts.
        writeImage(texture / "memory/large.png", 512, 512, sf::Color(4, 5, 6));
        sf::Image sheet; // 2 x 2 frames of 32 x 32, each its own colour
        sheet.create(64, 64);
        for (unsigned y = 0; y < 64; ++y)
            for (unsigned x = 0; x < 64; ++x)
                sheet.setPixel(x, y, sf::Color(x < 32 ? 10 : 20, y < 32 ? 30 : 40, 50));
        ASSERT_TRUE(sheet.saveToFile((texture / "sheet.png").string()));
        fs::create_directories("assets/font");
        // both.ttf and both.otf hold different faces so the font test can tell which extension
        // won.
        fs::copy_file(dejavu + "DejaVuSans.ttf", "assets/font/ttfonly.ttf");
        fs::copy_file(dejavu + "DejaVuSans.ttf", "assets/font/both.ttf");
        fs::copy_file(dejavu + "DejaVuSansMono.ttf", "assets/font/both.otf");

        // Initialisation runs once for the whole process, inside a capture so its banners land in
        // initLines; every test shares the store's state, so failed names and loaded entries carry
        // over from test to test.
        test::LogCapture log;
        initializeMetis();
        initializeAssets();
        initLines = log.lines();
    }
    void TearDown() override
    {
        // The directory is left before it is removed, and the display goes last.
        fs::current_path(previous);
        directory.reset();
        display.reset();
    }

    static std::vector<std::string> initLines;

private:
    std::unique_ptr<test::XvfbDisplay> display;
    std::unique_ptr<test::TemporaryDirectory> directory;
    fs::path previous;
};
std::vector<std::string> AssetTree::initLines;
// gtest takes ownership of the environment and runs its SetUp before the first test.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new AssetTree);

bool samePixels(const sf::Texture& a, const sf::Texture& b)
{
    const sf::Image left = a.copyToImage();
    const sf::Image right = b.copyToImage();
    if (left.getSize() != right.getSize())
        return false;
    // Four bytes per RGBA pixel; two empty images count as equal without reading their pixel
    // pointers.
    const std::size_t bytes = std::size_t(left.getSize().x) * left.getSize().y * 4;
    return bytes == 0 || std::equal(left.getPixelsPtr(), left.getPixelsPtr() + bytes, right.getPixelsPtr());
}

TEST(AssetStore, InitialisersWriteTheirBannersAndSetTheDirectories)
{
    // The banners carry ANSI colour escapes, cyan for Metis and magenta for Virizover, exactly as
    // logged.
    EXPECT_EQ(AssetTree::initLines,
              (std::vector<std::string>{"\x1b[36;1m[ Metis : Initializing ]\x1b[0m",
                                        "\x1b[35;1m[ Virizover : Initializing ]\x1b[0m"}));
    EXPECT_EQ(audioDirectory(), "./assets/audio/");
    EXPECT_EQ(getTexture("n/a").getSize(), sf::Vector2u(4, 4));
    EXPECT_FALSE(getTexture("n/a").isSmooth());
    EXPECT_FALSE(getTexture("n/a").isRepeated());
}

TEST(AssetStore, LoadsATextureOnceWithOneLogLine)
{
    test::LogCapture log;
    sf::Texture& first = getTexture("ui/frame_silver");
    sf::Texture& second = getTexture("ui/frame_silver");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.getSize(), sf::Vector2u(8, 6));
    // Ordinary textures are smoothed, unlike the placeholder.
    EXPECT_TRUE(first.isSmooth());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Loading image: './assets/texture/ui/frame_silver.png'"});
    // The decoded image stays cached under the same name.
    const sf::Image& image = getImage("ui/frame_silver");
    ASSERT_EQ(image.getSize(), sf::Vector2u(8, 6));
    EXPECT_EQ(image.getPixel(3, 3), sf::Color(200, 10, 20));
}

TEST(AssetStore, PixelsStayDecodedOnlyForTheNamesThatReadThem)
{
    test::LogCapture log;
    EXPECT_EQ(getTexture("memory/plain").getSize(), sf::Vector2u(4, 2));
    ASSERT_EQ(log.lines().size(), 1u);

    const sf::Image& image = getImage("memory/plain");
    ASSERT_EQ(image.getSize(), sf::Vector2u(4, 2));
    EXPECT_EQ(image.getPixel(3, 1), sf::Color(1, 2, 3));
    // Making the texture dropped the decoded pixels, so the first getImage decodes again and logs
    // a second line; asking again returns the same object with no new line.
    EXPECT_EQ(log.lines().size(), 2u) << "decoded again: making the texture had let the pixels go";
    EXPECT_EQ(&getImage("memory/plain"), &image);
    EXPECT_EQ(log.lines().size(), 2u) << "kept while a reader uses them";

    releaseImage("memory/plain");
    // releaseImage empties the cached image in place: the old reference stays valid but shows a 0
    // x 0 image, while the texture keeps its pixels.
    EXPECT_EQ(image.getSize(), sf::Vector2u(0, 0)) << "a reference still held sees an empty image";
    EXPECT_EQ(getTexture("memory/plain").copyToImage().getPixel(0, 0), sf::Color(1, 2, 3)) << "the texture is whole";
    EXPECT_EQ(getImage("memory/plain").getPixel(0, 0), sf::Color(1, 2, 3)) << "asked again: decoded again";
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RZ_OWN_ALLOCATOR 0 // the sanitizers' allocators do not report through mallinfo2
#else
#define RZ_OWN_ALLOCATOR 1
#endif

// Bytes the C allocator has handed out and not had back.
std::size_t bytesInUse()
{
    // uordblks counts bytes in use from the heap arenas and hblkhd bytes in mmapped blocks, so
    // their sum covers both kinds of allocation.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST(AssetStore, ReleasingAnImageGivesItsPixelsBackToTheAllocator)
{
    if (!RZ_OWN_ALLOCATOR)
        GTEST_SKIP() << "allocator counts are not available under a sanitizer";
    const std::size_t pixelBytes = 512 * 512 * 4;
    // Loading the texture first keeps its own decode and release outside the measured span.
    getTexture("memory/large");
    const std::size_t before = bytesInUse();
    ASSERT_EQ(getImage("memory/large").getSize(), sf::Vector2u(512, 512));
    const std::size_t decoded = bytesInUse();
    EXPECT_GE(decoded, before + pixelBytes);
    releaseImage("memory/large");
    // After release, usage must have dropped by at least the whole pixel buffer, not merely the
    // image's size turned to zero.
    EXPECT_LE(bytesInUse() + pixelBytes, decoded) << "an empty image still holding its old pixel buffer";
}

TEST(AssetStore, AMissingTextureIsThePlaceholderAndIsNeverProbedAgain)
{
    test::LogCapture log;
    sf::Texture& missing = getTexture("ui/not_there");
    // A missing name is probed once, logging its path, and the placeholder is returned; the
    // remembered failure makes the second lookup silent and returns the same object.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Loading image: './assets/texture/ui/not_there.png'"});
    EXPECT_EQ(missing.getSize(), getTexture("n/a").getSize());
    EXPECT_TRUE(samePixels(missing, getTexture("n/a")));
    EXPECT_FALSE(missing.isSmooth());

    log.clear();
    EXPECT_EQ(&getTexture("ui/not_there"), &missing);
    EXPECT_TRUE(log.lines().empty());
    // A failed name has no decoded image, so getImage yields an empty one.
    EXPECT_EQ(getImage("ui/not_there").getSize(), sf::Vector2u(0, 0));
}

TEST(AssetStore, OnlyNamesUnderEnvironmentSlashRepeat)
{
    const struct {
        const char* name;
        bool repeated;
    } cases[] = {
        {"environment/wall", true}, {"environment/", true}, {"environment", false},
        {"environmentX/a", false},  {"envir", false},
    };
    for (const auto& c : cases) {
        const sf::Texture& texture = getTexture(c.name);
        EXPECT_EQ(texture.getSize(), sf::Vector2u(2, 2)) << c.name << " did not load";
        EXPECT_EQ(texture.isRepeated(), c.repeated) << c.name;
        EXPECT_TRUE(texture.isSmooth()) << c.name;
    }
}

TEST(AssetStore, RepairsACorruptedTexturePath)
{
    // A texture directory of "textures/" is rewritten to "texture/", logged before the load, and
    // the repaired value stays in place for later tests.
    assetDirectories().texture = "textures/";
    test::LogCapture log;
    EXPECT_TRUE(loadImage("repaired", "ui/frame_silver.png"));
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{"Repairing texture path", "Loading image: './assets/texture/ui/frame_silver.png'"}));
    EXPECT_EQ(assetDirectories().texture, "texture/");
    EXPECT_EQ(getImage("repaired").getSize(), sf::Vector2u(8, 6));
}

TEST(AssetStore, FontsTryOtfThenTtfAndFailuresStayEmpty)
{
    // both.otf is the Mono face, so its family shows .otf was tried before .ttf; a missing font
    // stays an empty font, cached under its name.
    EXPECT_EQ(getFont("both").getInfo().family, "DejaVu Sans Mono");
    EXPECT_EQ(getFont("ttfonly").getInfo().family, "DejaVu Sans");
    sf::Font& missing = getFont("nofont");
    EXPECT_EQ(missing.getInfo().family, "");
    EXPECT_EQ(&getFont("nofont"), &missing);
    EXPECT_EQ(&getFont("both"), &getFont("both"));
    EXPECT_NE(&getFont("ttfonly"), &getFont("Ttfonly")); // names are case-sensitive keys
}

TEST(AssetStore, UnknownNamesStopBeingProbedPastTheLimit)
{
    test::LogCapture log;
    const sf::Texture* placeholder = &getTexture("n/a");
    // Earlier failures count toward the limit, so with up to 2 already stored the probes logged
    // here fall between the limit minus 4 and the limit, after which unknown names get the
    // placeholder unprobed.
    const std::size_t already = 2; // failed names of the tests above, at most
    for (std::size_t i = 0; i < maxRememberedFailedTextures + 50; ++i)
        EXPECT_EQ(&getTexture("particle/powerup_x" + std::to_string(i)), placeholder);
    const std::size_t probes = log.lines().size();
    EXPECT_LE(probes, maxRememberedFailedTextures);
    EXPECT_GE(probes + already, maxRememberedFailedTextures - already);
    // Known names still load after the limit.
    EXPECT_EQ(getTexture("ui/frame_silver").getSize(), sf::Vector2u(8, 6));
}

TEST(AssetStore, TwoThreadsSeeTheSameEntries)
{
    std::vector<const sf::Texture*> seen[2];
    // Each thread asks for the same sequence of names, one that loads, five missing names in turn,
    // and a font, so equal address lists show both threads read the same cached entries.
    auto lookups = [&](int which) {
        for (int round = 0; round < 20; ++round) {
            seen[which].push_back(&getTexture("threads/shared"));
            seen[which].push_back(&getTexture("threads/missing" + std::to_string(round % 5)));
            getFont("both");
        }
    };
    std::thread other(lookups, 1);
    lookups(0);
    other.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(getTexture("threads/shared").getSize(), sf::Vector2u(3, 3));
}

TEST(AnimatedSheet, CopiesTheFrameOfTheTickFromTheDecodedImage)
{
    AnimatedSheet sheet;
    loadAnimatedSheet(sheet, "sheet", 32, 32, 4);
    // A 64 x 64 sheet of 32 x 32 frames has 2 columns; tick 7 gives frame 7 % 4 = 3, column 1 row
    // 1, at (32, 32) with colour (20, 40, 50).
    animate(sheet, 7);
    EXPECT_EQ(sheet.currentFrame, 3u);
    EXPECT_EQ(sheet.frameLeft, 32u);
    EXPECT_EQ(sheet.frameTop, 32u);
    ASSERT_EQ(sheet.frameTexture.getSize(), sf::Vector2u(32, 32));
    EXPECT_EQ(sheet.frameTexture.copyToImage().getPixel(5, 5), sf::Color(20, 40, 50));
    // The tick sets the frame, not an offset: tick 1 gives frame 1, column 1 row 0, coloured (20,
    // 30, 50).
    animate(sheet, 1);
    EXPECT_EQ(sheet.frameTexture.copyToImage().getPixel(5, 5), sf::Color(20, 30, 50));
}

TEST(AnimatedSheet, ASheetThatFailedToLoadKeepsItsLastFrame)
{
    AnimatedSheet sheet;
    loadAnimatedSheet(sheet, "particle/no_sheet", 128, 256, 32);
    animate(sheet, 7); // the texture is the placeholder, the image is empty: nothing to copy
    // The frame index still follows the tick (7 of 32 frames) though no frame texture was ever
    // made.
    EXPECT_EQ(sheet.currentFrame, 7u);
    EXPECT_EQ(sheet.frameTexture.getSize(), sf::Vector2u(0, 0));
    AnimatedSheet single;
    animate(single, 5); // frame count 0 becomes 1, no image: nothing copied, nothing divided
    EXPECT_EQ(single.frameCount, 1u);
}

} // namespace
} // namespace rz
