/*
 * Drives the start scene from catalogue download to next scene, as routines that wait frame by
 * frame. Fetch gets the text and awaits ProcessXML, which passes each entry's values to the
 * advertising manager and, for a shown app, awaits its picture, then makes a button and lays out
 * the row again. Failures go through fail, and both they and the close button end in
 * Callnextscene.
 */
#include "services/xml_menu.h"

#include <algorithm>

#include "engine/net/net.h"
#include "engine/platform/platform.h"
#include "engine/render/image_decoder.h"
#include "engine/ui/rect_layout.h"
#include "services/ad_manager.h"
#include "services/promo_app.h"

namespace {

/// Outside text as a log line may hold it: control characters shown as '?', at most 200 bytes.
std::string printable(std::string_view text) {
    // A 250-byte text comes out as its first 200 bytes followed by "...".
    constexpr std::size_t kMax = 200;
    std::string out(text.substr(0, kMax));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (text.size() > kMax) out += "...";
    return out;
}

}  // namespace

XMLMenu::XMLMenu() {
    operation("closemenuad", &XMLMenu::closemenuad);
}

void XMLMenu::onEnable() {
    // Once per scene: a panel switched off and on again does not fetch a second time.
    if (fetched_) return;
    fetched_ = true;
    startRoutine(Fetch());
}

engine::Routine XMLMenu::Fetch() {
    auto* http = engine().find<engine::Http>();
    if (!http) {
        fail("XMLMenu: no network service");
        co_return;
    }
    std::string address = _link;
    if (address.empty())
        if (auto* app = engine().find<engine::AppInfo>()) address = app->catalogueAddress();
    auto request = http->getText(address);
    while (!request->done()) co_await nextFrame();
    if (request->failed()) {
        fail("XMLMenu: the catalogue " + address + " did not arrive: " + printable(request->error()));
        co_return;
    }
    // The text is taken out first, because the reset gives up the request that holds it.
    std::string text = request->body();
    request.reset();  // released before the pictures are fetched
    co_await ProcessXML(std::move(text));
    engine::log::info("Loading Menu Ad");
}

// The text is taken by value, so the routine owns it however long it stays suspended.
engine::Routine XMLMenu::ProcessXML(std::string text) {
    const game::Catalogue catalogue = game::parseCatalogue(text);
    if (!catalogue.error.empty()) {
        fail("XMLMenu: the catalogue is refused: " + catalogue.error);
        co_return;
    }
    for (const game::CatalogueApp& app : catalogue.apps) {
        // Hidden entries set these values too, and a later entry overwrites an earlier one: with
        // levels 3 and then 5, the manager ends with 5.
        if (AdManager* ads = AdManager::Instance(engine())) {
            ads->Adsinpagesnum = app.pagesValue;
            ads->Ratelvlnum = game::parseRateLevel(app.rateLevel);
            ads->Ratetext = app.rateText;
        }
        if (!app.shown()) {
            Callnextscene();
            continue;
        }
        if (shown_ >= kMaxShownApps) {
            // The ninth shown app finds the counter at 8, logs and raises it to 9; the tenth finds
            // 9 and is skipped silently.
            if (shown_++ == kMaxShownApps)
                engine::log::info("XMLMenu: more than " + std::to_string(kMaxShownApps) +
                                  " apps to show; the rest are skipped");
            continue;
        }
        ++shown_;
        std::shared_ptr<engine::Texture> sprite;
        co_await DownloadPicture(app.pictureAddress, sprite);
        // Started but not awaited, so the close button's delay runs alongside the next picture's
        // download.
        startRoutine(CallClosebutton());
        if (_menuadd) _menuadd->setActive(true);
        if (!_promoButton || !_parent) {
            engine::log::error("XMLMenu: no promotion button template or parent; the app has no button");
            continue;
        }
        engine::Object& button = engine().instantiate(*_promoButton, _parent.get());
        button.setActive(true);
        if (auto* promo = button.getComponent<PromoApp>())
            promo->Setup(std::move(sprite), app.storeLink);
        else
            engine::log::error("XMLMenu: the promotion button template has no PromoApp");
        // Repeated after every new button, because one more button shifts the centre and may
        // shrink the whole row.
        arrangeButtons();
    }
}

// The parent must be set; ProcessXML checks it before calling. Children without a PromoApp are
// left where they are.
void XMLMenu::arrangeButtons() {
    std::vector<engine::RectLayout*> row;
    for (std::size_t i = 0; i < _parent->childCount(); ++i) {
        engine::Object& child = _parent->child(i);
        if (child.getComponent<PromoApp>())
            if (auto* layout = child.getComponent<engine::RectLayout>()) row.push_back(layout);
    }
    if (row.empty()) return;
    // Side by side in the order made, centred, shrunk together when the row is wider than the frame.
    const float pitch = row.front()->size.x + kButtonGap;
    const auto* frame = _parent->getComponent<engine::RectLayout>();
    // Without a frame the room equals the row's own width, which gives a scale of 1.
    const float room = frame ? frame->rect().width - kButtonGap : pitch * static_cast<float>(row.size());
    // Three buttons 200 wide have a pitch of 224 and need 672. A frame of 500 leaves 476, so the
    // scale is about 0.71 and the buttons sit at about -159, 0 and 159.
    const float scale = std::min(1.0f, room / (pitch * static_cast<float>(row.size())));
    const float middle = static_cast<float>(row.size() - 1) / 2;
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i]->setAnchoredPosition({(static_cast<float>(i) - middle) * pitch * scale, 0});
        row[i]->transform().setLocalScale({scale, scale, 1});
    }
}

// Both references must outlive the routine, which holds because ProcessXML awaits it. The network
// service is used unchecked, as Fetch has already found it. The sprite is assigned only on
// success.
engine::Routine XMLMenu::DownloadPicture(const std::string& address,
                                         std::shared_ptr<engine::Texture>& sprite) {
    auto request = engine().find<engine::Http>()->getImage(address);
    while (!request->done()) co_await nextFrame();
    if (request->failed()) {
        fail("XMLMenu: the picture " + printable(address) +
             " did not arrive: " + printable(request->error()));
        co_return;
    }
    // The sprite is the whole picture; the UI image scales it to the button.
    engine::DecodedImage decoded = engine::decodeImage(request->body(), "promo:" + address, kMaxPictureSide);
    if (!decoded.texture) {
        fail("XMLMenu: the picture " + printable(address) + " is refused: " + decoded.error);
        co_return;
    }
    sprite = std::move(decoded.texture);
}

// The delay is counted from the call for each shown app, so the first one to finish reveals the
// button and later ones change nothing.
engine::Routine XMLMenu::CallClosebutton() {
    co_await wait(kCloseButtonDelay);
    if (_closemenuadbutton) _closemenuadbutton->setActive(true);
}

void XMLMenu::closemenuad() {
    if (_menuadd) _menuadd->setActive(false);
    Callnextscene();
}

void XMLMenu::Callnextscene() {
    if (AdManager* ads = AdManager::Instance(engine()))
        ads->Callnextscene();
    else
        engine().loadScene(1);  // the start scene never stays put for want of a manager
}

void XMLMenu::fail(const std::string& why) {
    engine::log::error("error");
    engine::log::info(why);
    Callnextscene();
}
