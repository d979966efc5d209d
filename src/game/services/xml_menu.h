#pragma once

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/texture.h"
#include "services/catalogue.h"

/// The start scene's cross-promotion menu. It fetches the remote catalogue, hands its rate-us
/// values to the advertising manager, and shows the promotion panel with one button per app the
/// catalogue marks for display; the panel's close button appears 4 s later and moves on to the
/// next scene. Whatever goes wrong (no network, an error status, a broken catalogue, a server that
/// never answers) logs "error" and moves on at once.
///
/// Downloads are bounded in size and wall-clock time (the catalogue 5 s, each picture 4 s), so the
/// scene shows the panel or moves on within about 10 s.
class XMLMenu : public engine::Behaviour {
public:
    XMLMenu();

    /// The catalogue's address; empty (as the start scene has it) takes the deployment's
    /// address from the platform settings, which `--catalogue URL` replaces for a run.
    std::string _link;
    /// The promotion button copied for each shown app: a PromoApp, a UI image and a UI button.
    engine::Ref<engine::Object> _promoButton;
    /// Where the button copies go.
    engine::Ref<engine::Object> _parent;
    /// The promotion panel.
    engine::Ref<engine::Object> _menuadd;
    /// The panel's close button, shown 4 s after a button is made.
    engine::Ref<engine::Object> _closemenuadbutton;

    /// Hides the panel and moves on to the next scene (the close button).
    void closemenuad();

    /// Shown apps beyond this many are skipped: each holds a downloaded picture in memory.
    static constexpr int kMaxShownApps = 8;
    /// Widest and tallest picture accepted, in pixels.
    static constexpr int kMaxPictureSide = 2048;
    /// Seconds of game time from a button to the close button.
    static constexpr float kCloseButtonDelay = 4;
    /// Canvas units between two promotion buttons.
    static constexpr float kButtonGap = 24;

    void onEnable() override;

private:
    engine::Routine Fetch();
    engine::Routine ProcessXML(std::string text);
    engine::Routine CallClosebutton();
    /// The picture of a shown app (null after a failed download or decode, which moves on).
    engine::Routine DownloadPicture(const std::string& address, std::shared_ptr<engine::Texture>& sprite);
    /// Lays the promotion buttons out in a row across the frame.
    void arrangeButtons();
    /// Moves on through the advertising manager (directly when there is none).
    void Callnextscene();
    /// Logs "error" and why, then moves on.
    void fail(const std::string& why);

    bool fetched_ = false;
    int shown_ = 0;  // apps shown; counts on past the cap, so the skip is logged once
};
