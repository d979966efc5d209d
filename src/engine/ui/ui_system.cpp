/*
 * Runs the UI's frame: input lays out the canvases and feeds contacts to buttons, and the Render
 * overlay lays out again and draws. Drawing and hit-testing share one list from graphics(), walked
 * forwards to paint and backwards to find what is on top, so the two agree on the order. presses_
 * links each finger to the button it went down on until its up or cancel arrives. Canvases and
 * buttons are held through Ref and checked for null before use.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_layout.h"

namespace engine {

Ui::Ui(Engine& engine) : engine_(engine) {
    attachOverlay();
}

void Ui::attachOverlay() {
    // Runs from the constructor and again on each input() until Render is found; the flag keeps
    // the overlay from being added, and the UI drawn, twice.
    if (overlayAttached_) return;
    if (Render* render = engine_.find<Render>()) {
        render->addOverlay([this](Painter& painter) { draw(painter); });
        overlayAttached_ = true;
    }
}

void Ui::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void Ui::removeCanvas(Canvas& canvas) {
    // Also drops entries whose canvas is already gone.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Graphic*> Ui::graphics() const {
    std::vector<Canvas*> live;
    for (const Ref<Canvas>& c : canvases_)
        if (c && c->isActiveAndEnabled()) live.push_back(c.get());
    // Stable, so canvases with equal sortOrder keep the order they were added in: A, B, C with
    // orders 0, 5, 0 draw as A, C, B.
    std::stable_sort(live.begin(), live.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Graphic*> out;
    for (Canvas* c : live)
        for (Graphic* g : c->object().getComponentsInChildren<Graphic>())
            if (g->enabled()) out.push_back(g);
    return out;
}

void Ui::layout() {
    for (const Ref<Canvas>& c : canvases_) {
        if (!c || !c->isActiveAndEnabled()) continue;
        c->placeOnScreen();
        // Made after placeOnScreen and anew for each canvas, since cached rectangles would not
        // notice a canvas that changes size.
        LayoutRects rects;
        for (RectLayout* layout : c->object().getComponentsInChildren<RectLayout>()) layout->follow(rects);
    }
}

Graphic* Ui::raycast(Vec2 screen) const {
    std::vector<Graphic*> all = graphics();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->contains(screen)) return *it;
    return nullptr;
}

Button* Ui::buttonAt(Vec2 screen) const {
    std::vector<Graphic*> all = graphics();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->contains(screen)) continue;
        Button* button = g->object().getComponentInParent<Button>();
        // A graphic that takes presses but has no active button blocks everything below it; only a
        // button with interactable off lets the search go on.
        if (!button || !button->isActiveAndEnabled()) return nullptr;
        if (button->interactable) return button;
    }
    return nullptr;
}

bool Ui::tap(Button& button) {
    if (!button.isActiveAndEnabled()) return false;
    const Graphic* graphic = button.object().getComponentInChildren<Graphic>();
    if (!graphic) return false;
    // Goes through the same hit test as a real contact, so a graphic covering the centre makes the
    // tap fail. Positions are those of the last layout, as none is done here.
    if (buttonAt(graphic->screenRect().center()) != &button) return false;
    button.click();
    return true;
}

void Ui::handleContact(const ContactEvent& contact) {
    auto held = std::find_if(presses_.begin(), presses_.end(),
                             [&](const Press& p) { return p.fingerId == contact.fingerId; });
    if (contact.kind == ContactEvent::Kind::Down) {
        // A second down of a contact that is down only says where it is.
        if (held != presses_.end()) return;
        if (Button* button = buttonAt(contact.position)) {
            button->setPressed(true);
            presses_.push_back({contact.fingerId, button});
        }
        return;
    }
    if (held == presses_.end()) return;
    Button* button = held->button.get();
    // The hit test runs again for each event, so a button that was covered or made
    // non-interactable while held no longer counts as under the finger.
    const bool over =
        button && contact.kind != ContactEvent::Kind::Cancel && buttonAt(contact.position) == button;
    if (contact.kind == ContactEvent::Kind::Move) {
        // Sliding off only releases the look; the press stays recorded, and sliding back shows it
        // pressed again.
        if (button) button->setPressed(over);
        return;
    }
    // The button was read out above because erasing invalidates held. The entry goes even when the
    // button no longer exists, so the finger can press anew.
    presses_.erase(held);
    if (!button) return;
    button->setPressed(false);
    if (contact.kind == ContactEvent::Kind::Up && over) button->click();
}

void Ui::input() {
    attachOverlay();
    const Input* input = engine_.find<Input>();
    if (!input) return;
    const auto& contacts = input->contactEvents();
    // Layout only follows screen and parent size changes; a drawn frame lays out for itself, so
    // here it is needed only when a contact is about to hit-test (a down, or a button held).
    const bool down = std::any_of(contacts.begin(), contacts.end(),
                                  [](const ContactEvent& c) { return c.kind == ContactEvent::Kind::Down; });
    if (!down && presses_.empty()) return;
    layout();
    for (const ContactEvent& contact : contacts) handleContact(contact);
}

void Ui::draw(Painter& painter) {
    layout();
    for (Graphic* g : graphics()) g->draw(painter);
}

}  // namespace engine
