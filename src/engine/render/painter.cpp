/*
 * Draws rectangles, triangles and text either straight into a CPU frame or, with an SDL renderer,
 * by recording calls that submit() replays in the order they were asked for. On the renderer path
 * triangles are built in out_, and hold() copies them to the end of held_ and notes their range in
 * calls_. Because nothing reaches the GPU before submit(), a black veil can still darken the
 * recorded colours. Text pictures and uploads are cached and stamped with frame_, and endFrame()
 * drops the stale ones. Held calls keep raw SDL_Texture pointers, so submit() belongs before
 * endFrame().
 */
#include "engine/render/painter.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/raster.h"

namespace engine {

namespace {
// Uploads and text pictures unused for this many frames are dropped; a second keeps a label
// that blinks on and off from being rebuilt.
constexpr std::uint64_t kKeepFrames = 60;
// Text pictures kept at most, so a label that changes every frame cannot grow the cache.
constexpr int kMaxTexts = 256;
// How far, in steps of an 8-bit channel, a row of a smoothly shaded stack of fills may stray from
// its own colour before the GPU rounds: under a step either way the GPU rounds.
constexpr float kShadeTolerance = 0.9f;

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps the cast within 0 to
// 255.
Uint8 toByte(float v) {
    return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f);
}

/// R in the low byte, A in the high one.
std::uint32_t packed(Color c) {
    // Each byte is widened to 32 unsigned bits before its shift, since alpha shifted by 24 as a
    // plain int would run into the sign bit. Opaque red gives 0xff0000ff.
    return static_cast<std::uint32_t>(toByte(c.r)) | std::uint32_t{toByte(c.g)} << 8 |
           std::uint32_t{toByte(c.b)} << 16 | std::uint32_t{toByte(c.a)} << 24;
}

/// Whether the font draws every character of UTF-8 `text` (line breaks aside); a broken byte
/// sequence counts as missing.
bool hasEveryCharacter(TTF_Font* font, std::string_view text) {
    // There is no step in the loop header: i moves on by the length of each decoded character.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length of the sequence. Zero marks a byte that
        // cannot start one, such as a continuation byte.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        // Checked before the continuation bytes are read, so a sequence cut off by the end of the
        // text is not read past it.
        if (length == 0 || i + length > text.size()) return false;
        // The mask strips the length bits: for two bytes 0x7F >> 2 is 0x1F. With C3 A9 this leaves
        // 3, and the loop below adds six bits to give (3 << 6) | 0x29 = 0xE9.
        Uint32 code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (code != '\n' && !TTF_GlyphIsProvided32(font, code)) return false;
    }
    return true;
}
}  // namespace

// Blending is the renderer's resting draw mode here; submit() puts it back after every call it
// replays.
Painter::Painter(SDL_Renderer* renderer, std::vector<std::filesystem::path> fontFiles) : renderer_(renderer) {
    startFonts(std::move(fontFiles));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// renderer_ stays null in this mode. The other methods test raster_ to choose their path, so none
// may reach an SDL render call while it is set.
Painter::Painter(int width, int height, std::vector<std::filesystem::path> fontFiles)
    : raster_(std::make_unique<Raster>()) {
    startFonts(std::move(fontFiles));
    raster_->resize(width, height);
}

// A font library that does not start is not fatal: font() then returns null and text() yields no
// picture, while shapes still draw. The order of the files is kept, as fontFor() searches faces_
// from the front.
void Painter::startFonts(std::vector<std::filesystem::path> fontFiles) {
    fontsStarted_ = TTF_Init() == 0;
    if (!fontsStarted_) log::error(std::string("Render: cannot start the font library: ") + TTF_GetError());
    for (auto& file : fontFiles)
        if (!file.empty()) faces_.push_back({std::move(file)});
}

// The renderer must still exist here, because the uploads belong to it. Fonts are closed before
// TTF_Quit(), which takes down the library they depend on, and that call is made only to match a
// successful TTF_Init().
Painter::~Painter() {
    for (auto& [id, up] : uploads_) SDL_DestroyTexture(up.texture);
    for (Face& face : faces_)
        for (auto& [size, f] : face.sizes) TTF_CloseFont(f);
    if (fontsStarted_) TTF_Quit();
}

int Painter::width() const {
    if (raster_) return raster_->width();
    // Zero is what the caller gets if SDL cannot report the size.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Painter::height() const {
    if (raster_) return raster_->height();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void Painter::resize(int width, int height) {
    if (raster_) raster_->resize(width, height);
}

// Flips the y axis: the top edge is the target's height less the rectangle's upper edge. In a
// target 720 high, y 10 with height 30 gives 720 - 10 - 30 = 680.
PixelRect Painter::fromTop(Rect pixels) const {
    int top = static_cast<int>(std::lround(static_cast<float>(height()) - pixels.y - pixels.height));
    return {static_cast<int>(std::lround(pixels.x)), top, static_cast<int>(std::lround(pixels.width)),
            static_cast<int>(std::lround(pixels.height))};
}

void Painter::setClip(const Rect* pixels) {
    const PixelRect r = pixels ? fromTop(*pixels) : PixelRect{};
    if (raster_) {
        raster_->setClip(pixels ? &r : nullptr);
        return;
    }
    // For a renderer the clip is only remembered. Each held call copies it, so a later setClip()
    // does not affect calls already held.
    clip_ = r;
    clipped_ = pixels != nullptr;
}

// SDL's clear ignores the clip rectangle, so a fill becomes a clear only when no clip is set and
// its rounded pixels cover the whole target.
void Painter::fill(Rect pixels, Color color) {
    const PixelRect p = fromTop(pixels);
    if (raster_) {
        raster_->fill(p, packed(color));
        return;
    }
    // The whole target is cleared instead of drawn over: a GPU does that without shading a pixel.
    const bool whole =
        !clipped_ && p.x <= 0 && p.y <= 0 && p.x + p.width >= width() && p.y + p.height >= height();
    calls_.push_back(
        {whole ? Held::Kind::Clear : Held::Kind::Rect, nullptr, false, clipped_, clip_, p, packed(color)});
}

// fillStack() checks every fill before it records anything, so when it returns false the loop can
// draw them all without drawing some twice.
void Painter::fill(std::span<const Fill> fills) {
    // One fill is better left to fill(): a whole target's is a clear.
    if (raster_ || fills.size() < 2 || !fillStack(fills))
        for (const Fill& f : fills) fill(f.pixels, f.color);
}

bool Painter::fillStack(std::span<const Fill> fills) {
    if (fills.empty()) return false;
    // The columns are compared after rounding to whole pixels, so fills whose edges differ by a
    // fraction can still form one stack.
    const PixelRect first = fromTop(fills.front().pixels);
    int top = first.y, bottom = first.y;
    for (const Fill& f : fills) {
        const PixelRect p = fromTop(f.pixels);
        if (p.x != first.x || p.width != first.width || p.width <= 0 || p.height <= 0) return false;
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y + p.height);
    }
    // A colour per row from the top; a row no fill reaches is left clear and keeps what is under it.
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(bottom - top), 0);
    // Fills are written in their given order, so a later one replaces the rows it shares with an
    // earlier one. Alpha is forced to 255 because shadeRows() takes zero alpha as a gap.
    for (const Fill& f : fills) {
        const PixelRect p = fromTop(f.pixels);
        std::fill(rows.begin() + (p.y - top), rows.begin() + (p.y + p.height - top),
                  packed(f.color) | 0xff000000u);
    }
    shadeRows(rows, top, static_cast<float>(first.x), static_cast<float>(first.x + first.width));
    return true;
}

// Covers the rows greedily: each run starts at the first drawn row not yet covered and is made as
// long as the tolerance allows, then becomes one quad of two triangles. A gap in the rows also
// ends a run.
void Painter::shadeRows(std::span<const std::uint32_t> rows, int top, float x0, float x1) {
    out_.clear();
    const int n = static_cast<int>(rows.size());
    auto drawn = [&](int k) { return (rows[static_cast<std::size_t>(k)] >> 24) != 0; };
    auto channel = [&](int k, int c) {
        return static_cast<float>((rows[static_cast<std::size_t>(k)] >> (8 * c)) & 0xffu);
    };
    for (int a = 0; a < n;) {
        if (!drawn(a)) {
            ++a;
            continue;
        }
        // From row a's colour at its top edge, the slopes of colour per row that keep every row's
        // centre near its own colour narrow as rows are added; the run ends at the last row where
        // a whole step of colour at its bottom edge still lies within them.
        float lo[3] = {-1e9f, -1e9f, -1e9f}, hi[3] = {1e9f, 1e9f, 1e9f};
        // The first row always fits on its own, with slopes from -1.8 to 1.8 and an end colour
        // equal to its start, so every pass covers at least one row and the loop advances.
        int end = a;
        std::uint32_t endColour = rows[static_cast<std::size_t>(a)];
        for (int k = a; k < n && drawn(k); ++k) {
            const float centre = static_cast<float>(k - a) + 0.5f, edge = static_cast<float>(k - a + 1);
            bool open = true, whole = true;
            std::uint32_t colour = 0xff000000u;
            for (int c = 0; c < 3 && open; ++c) {
                const float from = channel(a, c), v = channel(k, c);
                // For one channel with rows 10 and 12, row 0 allows slopes of -1.8 to 1.8 and row
                // 1 allows 0.73 to 1.93, leaving 0.73 to 1.8. The bottom edge may then be 11.47 to
                // 13.6, and 13 is chosen. At the row centres that gives 10.75 and 12.25, both
                // within 0.9.
                lo[c] = std::max(lo[c], (v - kShadeTolerance - from) / centre);
                hi[c] = std::min(hi[c], (v + kShadeTolerance - from) / centre);
                open = lo[c] <= hi[c];
                const float low = from + lo[c] * edge, high = from + hi[c] * edge;
                // Vertex colours are 8-bit, so the end colour has to be a whole step; the one
                // nearest the middle of the allowed range is tried.
                const float step = std::clamp(std::round((low + high) * 0.5f), 0.0f, 255.0f);
                whole = whole && step >= low && step <= high;
                colour |= static_cast<std::uint32_t>(step) << (8 * c);
            }
            // The slope range only ever narrows, so once it is empty no further row can rejoin
            // this run.
            if (!open) break;
            // A row without a fitting whole step does not stop the search, because a longer run
            // may fit again. The last good row and its colour are kept to fall back on.
            if (whole) {
                end = k;
                endColour = colour;
            }
        }
        const auto sdl = [](std::uint32_t c) {
            return SDL_Color{static_cast<Uint8>(c), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c >> 16),
                             255};
        };
        const SDL_Color upper = sdl(rows[static_cast<std::size_t>(a)]), lower = sdl(endColour);
        const float y0 = static_cast<float>(top + a), y1 = static_cast<float>(top + end + 1);
        for (const SDL_Vertex& v : {SDL_Vertex{{x0, y0}, upper, {0, 0}}, SDL_Vertex{{x1, y0}, upper, {0, 0}},
                                    SDL_Vertex{{x1, y1}, lower, {0, 0}}, SDL_Vertex{{x0, y0}, upper, {0, 0}},
                                    SDL_Vertex{{x1, y1}, lower, {0, 0}}, SDL_Vertex{{x0, y1}, lower, {0, 0}}})
            out_.push_back(v);
        // Rows tried beyond `end` are looked at again, now as the start of a new run with its own
        // exact colour.
        a = end + 1;
    }
    // Held without blending, so the quads replace what is under them as plain fills do.
    hold(nullptr, false);
}

// Converts the corners to SDL's top-left origin by flipping both y and v, then draws at once on
// the CPU or holds the call. A picture that cannot be uploaded leaves sdlTexture null, so its
// triangles are drawn in their plain colour.
void Painter::drawTriangles(std::span<const Vertex2D> vertices, const Texture* texture) {
    if (vertices.size() < 3) return;
    const Upload* uploaded = texture && !raster_ ? upload(*texture) : nullptr;
    SDL_Texture* sdlTexture = uploaded ? uploaded->texture : nullptr;
    float h = static_cast<float>(height());
    out_.resize(vertices.size());
    bool opaque = true;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex2D& v = vertices[i];
        out_[i].position = {v.position.x, h - v.position.y};
        out_[i].color = {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)};
        // The renderer refuses a whole batch with a coordinate outside 0 to 1: keep every one inside.
        out_[i].tex_coord = {std::clamp(v.uv.x, 0.0f, 1.0f), 1.0f - std::clamp(v.uv.y, 0.0f, 1.0f)};
        opaque = opaque && out_[i].color.a == 255;
    }
    if (raster_) {
        raster_->drawTriangles(out_, texture);
        return;
    }
    // A veil is not held itself: its effect goes into the colours of the calls held since the last
    // submit().
    if (!sdlTexture && veil()) {
        darkenHeld(out_.front().color.a);
        return;
    }
    // Opaque triangles skip blending, so the GPU writes the frame without reading it back: plain
    // ones, and those whose picture has no texel to see through (Mesa's software GL shades them
    // the faster for it).
    hold(sdlTexture, !(opaque && (!sdlTexture || uploaded->opaque)));
}

// The call is recorded before the corners are appended, since held_.size() is then the index of
// its first corner. An index is kept instead of a pointer because held_ may move in memory as it
// grows.
void Painter::hold(SDL_Texture* texture, bool blended) {
    calls_.push_back(
        {Held::Kind::Triangles, texture, blended, clipped_, clip_, {}, 0, held_.size(), out_.size()});
    held_.insert(held_.end(), out_.begin(), out_.end());
}

// Accepts only two triangles in black of one alpha that are the two halves of a box covering the
// target. Whatever fails a test is drawn the ordinary way.
bool Painter::veil() const {
    if (clipped_ || out_.size() != 6) return false;
    const Uint8 alpha = out_.front().color.a;
    float x0 = out_[0].position.x, y0 = out_[0].position.y, x1 = x0, y1 = y0;
    for (const SDL_Vertex& v : out_) {
        if (v.color.r != 0 || v.color.g != 0 || v.color.b != 0 || v.color.a != alpha) return false;
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
    }
    // Fully clear and fully opaque black are turned away here and go on as ordinary triangles.
    if (alpha == 0 || alpha == 255 || x0 > 0 || y0 > 0 || x1 < static_cast<float>(width()) ||
        y1 < static_cast<float>(height()))
        return false;
    // Two halves of the box: each triangle on three of its corners, the two leaving out opposite ones.
    int left[2] = {};
    for (int t = 0; t < 2; ++t) {
        int corners = 0;
        for (int k = 0; k < 3; ++k) {
            const SDL_FPoint p = out_[static_cast<std::size_t>(3 * t + k)].position;
            // Exact comparison works because the box's edges were copied from these same corners.
            if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
            // One bit per corner: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right.
            // Triangles of top-left, top-right, bottom-right and top-left, bottom-right,
            // bottom-left leave out 4 and 2, which together give 6, an opposite pair. The other
            // diagonal gives 9.
            corners |= 1 << ((p.x == x1 ? 1 : 0) | (p.y == y1 ? 2 : 0));
        }
        left[t] = ~corners & 15;
    }
    return (left[0] | left[1]) == 9 || (left[0] | left[1]) == 6;
}

// Blending black over a pixel multiplies it by 1 - alpha, so scaling every source colour by that
// factor gives the same picture. Alpha stays as it was, since it decides how held layers mix with
// each other. At alpha 128 a channel of 200 becomes (200 * 127 + 127) / 255 = 100.
void Painter::darkenHeld(Uint8 alpha) {
    const unsigned keep = 255u - alpha;
    const auto darker = [&](Uint8 v) { return static_cast<Uint8>((v * keep + 127) / 255); };
    for (SDL_Vertex& v : held_)
        v.color = {darker(v.color.r), darker(v.color.g), darker(v.color.b), v.color.a};
    for (Held& call : calls_) {
        // The colours of triangles live in held_ and were darkened by the loop above.
        if (call.kind == Held::Kind::Triangles) continue;
        const auto byte = [&](int c) { return static_cast<Uint8>(call.colour >> (8 * c)); };
        call.colour = static_cast<std::uint32_t>(darker(byte(0))) | std::uint32_t{darker(byte(1))} << 8 |
                      std::uint32_t{darker(byte(2))} << 16 | std::uint32_t{byte(3)} << 24;
    }
}

// Replays the held calls in order, giving each its own clip and blend mode. On the CPU path calls_
// stays empty, so the null renderer_ is not touched.
void Painter::submit() {
    for (const Held& call : calls_) {
        const SDL_Rect clip{call.clip.x, call.clip.y, call.clip.width, call.clip.height};
        SDL_RenderSetClipRect(renderer_, call.clipped ? &clip : nullptr);
        const SDL_BlendMode blend = call.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (call.kind == Held::Kind::Triangles) {
            // SDL takes the blend mode of textured geometry from the texture and that of plain
            // geometry from the renderer, so the mode is set on whichever applies.
            if (call.texture)
                SDL_SetTextureBlendMode(call.texture, blend);
            else
                SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_RenderGeometry(renderer_, call.texture, held_.data() + call.first,
                               static_cast<int>(call.count), nullptr, 0);
            if (call.texture) SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_BLEND);
        } else {
            const SDL_Rect r{call.rect.x, call.rect.y, call.rect.width, call.rect.height};
            const auto byte = [&](int c) { return static_cast<Uint8>(call.colour >> (8 * c)); };
            // With blending on, SDL would mix a rectangle's colour with what is under it, while a
            // fill has to replace it.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, byte(0), byte(1), byte(2), byte(3));
            if (call.kind == Held::Kind::Clear)
                SDL_RenderClear(renderer_);
            else
                SDL_RenderFillRect(renderer_, &r);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    // Leaves no clip behind for code that draws with the same renderer afterwards.
    if (!calls_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    // Both lists are emptied together, because the calls index into held_.
    calls_.clear();
    held_.clear();
}

// Stamps the entry as used in this frame and sends pixels to the GPU only when the texture is new
// or its revision has moved on. The returned pointer stays valid while other entries are added,
// until this one is erased.
const Painter::Upload* Painter::upload(const Texture& texture) {
    Upload& up = uploads_[texture.id()];
    up.lastFrame = frame_;
    if (up.texture && up.revision == texture.revision()) return &up;
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture.width(), texture.height());
        if (!up.texture) {
            log::error("Render: cannot upload texture " + texture.name() + ": " + SDL_GetError());
            // The empty entry made by the lookup is removed, so the next draw tries again and
            // endFrame() finds no entry without a texture.
            uploads_.erase(texture.id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(up.texture, nullptr, texture.pixels().data(), texture.width() * 4);
    up.revision = texture.revision();
    const std::vector<std::uint8_t>& bytes = texture.pixels();
    up.opaque = true;
    // Looks at every fourth byte, the alpha, and stops at the first texel that is not fully
    // opaque.
    for (std::size_t i = 3; i < bytes.size() && up.opaque; i += 4) up.opaque = bytes[i] == 255;
    return &up;
}

// Opens each size of a face once and keeps it until the painter is destroyed. One failure marks
// the whole face, so a bad file is logged once and not tried again at other sizes.
TTF_Font* Painter::font(Face& face, int pixelSize) {
    if (!fontsStarted_ || face.failed) return nullptr;
    auto it = face.sizes.find(pixelSize);
    if (it != face.sizes.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(face.file.string().c_str(), pixelSize);
    if (!f) {
        log::error("Render: cannot open font " + face.file.string() + ": " + TTF_GetError());
        face.failed = true;
        return nullptr;
    }
    face.sizes[pixelSize] = f;
    return f;
}

// A face that does not open is passed over. If no face has every character, the first that opened
// is used, so the text still appears with some characters lacking.
TTF_Font* Painter::fontFor(std::string_view text, int pixelSize) {
    TTF_Font* first = nullptr;
    for (Face& face : faces_) {
        TTF_Font* f = font(face, pixelSize);
        if (!f) continue;
        if (!first) first = f;
        if (hasEveryCharacter(f, text)) return f;
    }
    return first;
}

std::shared_ptr<Texture> Painter::text(std::string_view text, int pixelSize, LineAlign lines) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    // Clamped before the key is made, so all sizes above 512 share one picture.
    pixelSize = std::min(pixelSize, 512);
    auto key = std::make_tuple(std::string(text), pixelSize, lines);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    // This refers to the string inside `key`, which gives SDL_ttf the terminating zero that a
    // string_view does not promise. It must not be used after the key is moved into texts_ below.
    const std::string& characters = std::get<std::string>(key);
    TTF_Font* f = fontFor(characters, pixelSize);
    if (!f) return nullptr;
    // The font is shared by every text of its size, so the alignment is set for each picture.
    const int wrappedAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
    // The table is indexed by the value of LineAlign, so its order must match that enum.
    TTF_SetFontWrappedAlign(f, wrappedAlign[static_cast<int>(lines)]);
    // A wrap width of 0 breaks lines only at line breaks. The text is white so that the vertex
    // colours can tint it.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(f, characters.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    auto picture = std::make_shared<Texture>("text", rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than its width times four, while
    // the texture's rows are packed tightly.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture->pixels().data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const Uint8*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texts_[std::move(key)] = {picture, frame_};
    return picture;
}

void Painter::flush() {
    if (raster_) raster_->flush();
}

void Painter::endFrame() {
    // Before the pictures it drew with can be dropped.
    if (raster_) raster_->finish();
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used in frame 100 goes when frame_ is 161. While there are more than 256,
        // any text not used in this frame goes at once; those used in it stay even above the
        // limit.
        bool stale = it->second.lastFrame + kKeepFrames < frame_ ||
                     (texts_.size() > kMaxTexts && it->second.lastFrame < frame_);
        it = stale ? texts_.erase(it) : std::next(it);
    }
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.lastFrame + kKeepFrames < frame_) {
            // The map holds raw pointers, so the texture is destroyed before its entry is erased.
            SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
    // Advanced last, so that everything used in this frame still compares equal to frame_ in the
    // loops above.
    ++frame_;
}

}  // namespace engine
