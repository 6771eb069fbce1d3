// Native-ad content: pictures downloaded and decoded, the feed view built
// from them, and what the icon ad and hiding the view do.
#include "AdsFixture.h"
#include "support/TlsTestServer.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/PngWriter.h"
#include "game/ads/views/CallBanner.h"
#include "game/ads/views/mmAdFeed.h"

using namespace eng;

namespace {

// Makes a PNG whose bytes all have the same value, alpha included, so a test can recognise the
// decoded picture by its size and any one pixel. The writer works on files, hence the detour
// through a temporary directory.
std::string png(int w, int h, uint8_t shade) {
    std::string path = test::makeTempDir("png") + "/p.png";
    PngWriter::write(path, w, h, std::vector<uint8_t>(size_t(w * h * 4), shade));
    return test::readFile(path);
}

// Starts each test with a local HTTPS server and a bridge that has already fetched its strategy
// from it. Tests then send ad messages and wait for the view.
class NativeAdTest : public test::AdsTest {
protected:
    // Built in SetUp, because it needs the data directory, and held by pointer so that TearDown
    // can stop it first.
    std::unique_ptr<test::TlsTestServer> server_;
    test::TlsTestServer& server() { return *server_; }
    OrvikSDKManager* bridge = nullptr;

    void SetUp() override {
        AdsTest::SetUp();
        server_ = std::make_unique<test::TlsTestServer>(dataDir());
        Http::setCaBundle(server().caFile());
        server().setReply("/pic.png", {200, png(8, 4, 200), {}, 0});
        server().setReply("/icon.png", {200, png(2, 2, 90), {}, 0});
        // This download succeeds and only the decoding fails, unlike a path the server does not
        // know, where the download itself fails.
        server().setReply("/broken.png", {200, "\x89PNG but not really", {}, 0});
        server().setReply("/strategy.json", {200, R"({"bannerTag":true,"messageAdTag":true,"loadIconAd":true})", {}, 0});
        // The replies and the CA bundle must be ready by now, since activating the bridge starts
        // the fetch.
        bridge = makeBridge(server().url("/strategy.json"), server().url("/icon.png"));
        ASSERT_TRUE(waitForStrategy(bridge, 5));
        // The SDK answers the first native load with its own (picture-less) ad; let it pass.
        seconds(0.5f);
    }
    void TearDown() override {
        server_.reset();
        AdsTest::TearDown();
    }
    // Sends a native ad as the SDK does: the content is JSON packed as a string inside the message
    // JSON. With show false the function name asks only for preparation. The message arrives on a
    // later frame and the pictures later still, so callers must wait.
    void messads(const std::string& picturePath, bool show = true) {
        nlohmann::json info{{"AdDes", "<b>新枪</b>免费试玩"}, {"mImageUrl", server().url(picturePath)}, {"Icon", ""},
                            {"AdTitle", "标题"}, {"CTAText", "立即下载"}, {"pos", "1"}};
        JavaBridge::sendMessage("OrvikSDKManager", "AndroidCallUnity",
                                callback(show ? "Messads" : "loadMessads", info.dump()));
    }
    // Looked up anew on each call, since the bridge's view can appear and vanish between frames.
    // Null while there is none.
    Skerrygate::mmAdFeed* view() const {
        return bridge->Adobj ? bridge->Adobj->getComponent<Skerrygate::mmAdFeed>() : nullptr;
    }
    bool waitForView() {
        return waitFor([this] { return view() != nullptr; }, 5);
    }
};

TEST_F(NativeAdTest, PicturesAreDownloadedDecodedAndShownInTheFeedView) {
    GameObject* parent = createObject("FeedPos");
    bridge->feedPos = &parent->transform();
    messads("/pic.png");
    ASSERT_TRUE(waitForView());
    ASSERT_TRUE(bridge->adInfo);
    ASSERT_TRUE(bridge->adInfo->Sprite);
    // The picture is 8 by 4 and the icon 2 by 2, so the sizes show that the two were not swapped.
    EXPECT_EQ(bridge->adInfo->Sprite->texture->width(), 8);
    EXPECT_EQ(bridge->adInfo->Sprite->texture->height(), 4);
    EXPECT_EQ(bridge->adInfo->Sprite->texture->pixels()[0], 200);
    ASSERT_TRUE(bridge->adInfo->icon);
    // The message has an empty Icon; this picture comes from the bridge's iconUrl.
    EXPECT_EQ(bridge->adInfo->icon->texture->width(), 2);

    Skerrygate::mmAdFeed* v = view();
    EXPECT_EQ(v->transform().parent(), &parent->transform());
    EXPECT_EQ(v->image->sprite, bridge->adInfo->Sprite);
    EXPECT_EQ(v->icon->sprite, bridge->adInfo->icon);
    EXPECT_TRUE(v->iconObj->activeSelf());
    EXPECT_EQ(v->adDesTextPro->text, "<b>新枪</b>免费试玩");
    EXPECT_EQ(v->buttonDesTextPro->text, "立即下载");
    // Position 1 takes the banner's place.
    EXPECT_GE(sdk().callCount("closeBannerAd"), 1u);
}

TEST_F(NativeAdTest, ABrokenPictureLeavesTheViewWithoutItAndNoCrash) {
    messads("/broken.png");
    ASSERT_TRUE(waitForView());
    // The ad is shown without its picture, and the icon is unaffected. A failed download, in the
    // next test, shows no ad at all.
    EXPECT_FALSE(bridge->adInfo->Sprite);
    EXPECT_EQ(view()->image->sprite, nullptr);
    EXPECT_TRUE(bridge->adInfo->icon);
    EXPECT_TRUE(Debug::contains("native ad: the picture is not an image"));
}

TEST_F(NativeAdTest, AFailedPictureDownloadShowsNothing) {
    messads("/missing.png");
    EXPECT_TRUE(waitFor([] { return Debug::contains("HTTP 请求错误"); }, 5));
    // Leaves time for a view to turn up after the error before checking that none did.
    seconds(0.5f);
    EXPECT_FALSE(bridge->Adobj);
}

TEST_F(NativeAdTest, AFailedIconDownloadShowsTheAdWithoutTheIconFrame) {
    // Changing the address after the bridge has started still works, because it is used when an ad
    // arrives.
    bridge->iconUrl = server().url("/no-icon.png");
    messads("/pic.png");
    ASSERT_TRUE(waitForView());
    EXPECT_TRUE(Debug::contains("HTTP 请求错误"));
    EXPECT_TRUE(view()->image->sprite);
    EXPECT_FALSE(view()->iconObj->activeSelf());
}

TEST_F(NativeAdTest, PreparingOnlyKeepsTheContentForLater) {
    messads("/pic.png", false);
    // Waits for the icon as well, because adInfo can exist before its pictures do.
    ASSERT_TRUE(waitFor([this] { return bridge->adInfo && bridge->adInfo->icon; }, 5));
    seconds(0.2f);
    EXPECT_FALSE(bridge->Adobj);
    // Builds the view from the kept content at once, without another download.
    bridge->FeedAction();
    EXPECT_TRUE(view());
}

TEST_F(NativeAdTest, PositionTwoUsesTheSecondTemplateAndShowsTheBanner) {
    // The message still says pos 1, so it is the bridge's posValue that picks the template.
    bridge->posValue = 2;
    size_t banners = sdk().callCount("showBannerAd");
    messads("/pic.png");
    ASSERT_TRUE(waitForView());
    // rfind with position 0 tests for a prefix, so a suffix on the copy's name does not matter.
    EXPECT_EQ(bridge->Adobj->name().rfind("bg 1", 0), 0u);
    EXPECT_EQ(sdk().callCount("showBannerAd"), banners + 1);

    // Position 3 has no template. The old handle is cleared first, so a view made by FeedAction
    // would be noticed.
    bridge->posValue = 3;
    bridge->Adobj.reset();
    bridge->FeedAction();
    EXPECT_FALSE(bridge->Adobj);
}

TEST_F(NativeAdTest, HidingTheViewClearsTheContentAndBringsTheBannerBack) {
    messads("/pic.png");
    ASSERT_TRUE(waitForView());
    GameObject* v = &view()->gameObject();
    size_t banners = sdk().callCount("showBannerAd");
    // Hiding clears the content and calls the SDK immediately, before any frame runs; the object
    // itself is gone only after the next frame.
    v->setActive(false);
    EXPECT_FALSE(bridge->adInfo);
    EXPECT_EQ(sdk().callCount("removeTemplateAd"), 1u);
    EXPECT_EQ(sdk().callCount("showBannerAd"), banners + 1);
    frames(1);
    EXPECT_FALSE(bridge->Adobj);
}

class FeedViewTest : public test::AdsTest {};

TEST_F(FeedViewTest, AViewEnabledBeforeAnyContentStaysAsAuthored) {
    OrvikSDKManager* bridge = readyBridge();
    seconds(0.5f);
    // The test depends on there being no content, so it stops here if the SDK has delivered some.
    ASSERT_FALSE(bridge->adInfo);
    GameObject* templ = Resources::loadPrefab("Ad/bg");
    ASSERT_NE(templ, nullptr);
    GameObject* v = instantiate(*templ);
    auto* feed = v->getComponent<Skerrygate::mmAdFeed>();
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->image->sprite, nullptr);
    // The icon frame is hidden only when an ad comes without an icon; with no ad the prefab's own
    // state stays.
    EXPECT_TRUE(feed->iconObj->activeSelf());
    EXPECT_EQ(feed->adDesTextPro->text, "");
}

TEST_F(NativeAdTest, TheIconAdIsAskedForWhenItsScreenIsCreated) {
    createObject("Lobby")->addComponent<CallBanner>();
    EXPECT_EQ(sdk().callCount("loadIconAd"), 1u);
    EXPECT_NE(sdk().overlay(SimulatedAdOverlay::Kind::Icon), nullptr);
    // The flag is read when the component is created, so changing it affects only the second lobby
    // and the count stays at 1.
    bridge->adsTime->loadIconAd = false;
    createObject("Lobby 2")->addComponent<CallBanner>();
    EXPECT_EQ(sdk().callCount("loadIconAd"), 1u);
}

}  // namespace
