#pragma once

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

/// One promotion button: shows an app's picture and opens its store link when pressed.
class PromoApp : public engine::Behaviour {
public:
    PromoApp();

    /// Shows the app's picture; set in the template.
    engine::Ref<engine::Image> _image;
    /// The store link opened on a press.
    std::string _url;

    /// Keeps the link, shows `sprite` (no picture when null) and listens to the button.
    void Setup(std::shared_ptr<engine::Texture> sprite, std::string url);
    /// Opens the link through the address opener, which accepts only https, http and market.
    void OnClick();

private:
    bool listening_ = false;
};
