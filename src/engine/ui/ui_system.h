#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/input/touch.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class Painter;

/// The UI subsystem: keeps canvases laid out, draws them over every camera (as a Render overlay)
/// and turns the primary pointer into button clicks. Add it after Render and Input, so its input
/// hook reads this frame's pointer: `e.emplace<Ui>(e)`.
///
/// A press goes to the topmost widget under the pointer that takes presses. When that widget
/// belongs to an interactable button (on its object or a parent), the button is pressed; a
/// non-interactable button lets the press through to what lies below; any other widget stops it.
/// A contact going down and up over the same button is a click, in the frame its up came in.
/// Every contact (each finger, the mouse, each held button) presses on its own, so a tap is
/// seen while another contact is held.
class Ui : public Subsystem {
public:
    explicit Ui(Engine& engine);

    /// The click logic for one contact event (the input hook passes Input::contactEvents()).
    void handleContact(const ContactEvent& contact);
    /// The topmost widget under a screen point (pixels) that takes presses, or null.
    Graphic* raycast(Vec2 screen) const;
    /// The button a press at a screen point would reach, or null.
    Button* buttonAt(Vec2 screen) const;
    /// Clicks the button as a tap at the centre of its graphic would: only when the button is
    /// shown, interactable and on top there. True when it was clicked.
    bool tap(Button& button);
    /// Lays out every canvas for the current screen size (done each frame before input and drawing).
    void layout();

    void input() override;

    // Used by canvases as they are enabled and disabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    void attachOverlay();
    void draw(Painter& painter);
    /// Every widget in drawing order (bottom first).
    std::vector<Graphic*> graphics() const;

    Engine& engine_;
    bool overlayAttached_ = false;
    std::vector<Ref<Canvas>> canvases_;
    struct Press {
        int fingerId;
        Ref<Button> button;
    };
    std::vector<Press> presses_;  // contacts that went down on a button and are still down
};

}  // namespace engine
