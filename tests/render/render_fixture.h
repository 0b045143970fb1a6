// Shared set-up for the render tests: a fresh director, the test data and placeholder pack on
// the search path, a quiet log, a fixed random seed; helpers for small images.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/framebuffer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/resources.h"
#include "engine/system/trace.h"

namespace render_test {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::director().reset();
        engine::resources().set_search_path({SAGA_TEST_DATA_DIR, SAGA_PACK_DIR});
        engine::set_log_quiet(true);
        engine::trace().clear();
        engine::random().seed(1234);
    }
    void TearDown() override {
        engine::director().reset();
        engine::AutoreleasePool::instance().drain();
        engine::textures().purge_unused();
    }

    // Log lines recorded since SetUp that contain `part`.
    static std::vector<std::string> log_lines_with(const std::string& part) {
        std::vector<std::string> out;
        for (auto& e : engine::trace().of_type("log"))
            if (e.get("text").find(part) != std::string::npos) out.push_back(e.get("text"));
        return out;
    }
};

// A texture of one premultiplied pixel value.
inline std::shared_ptr<engine::Texture> solid(int w, int h, std::uint32_t px, const char* name = "solid") {
    return std::make_shared<engine::Texture>(name, engine::Framebuffer(w, h, px));
}

// Pixel comparison within a tolerance per channel, with a readable failure.
inline ::testing::AssertionResult near_pixel(std::uint32_t actual, std::uint32_t expected, int tol = 1) {
    for (int ch = 0; ch < 4; ++ch) {
        int a = int((actual >> (8 * ch)) & 0xff), e = int((expected >> (8 * ch)) & 0xff);
        if (std::abs(a - e) > tol) {
            auto fmt = [](std::uint32_t p) {
                char buf[48];
                std::snprintf(buf, sizeof buf, "(%u,%u,%u,%u)", p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff, p >> 24);
                return std::string(buf);
            };
            return ::testing::AssertionFailure() << "pixel " << fmt(actual) << " expected " << fmt(expected) << " +-" << tol;
        }
    }
    return ::testing::AssertionSuccess();
}

// Rows are counted from the top; this reads a pixel by y-up coordinates instead.
inline std::uint32_t at_yup(const engine::Framebuffer& fb, int x, int y) { return fb.at(x, fb.height() - 1 - y); }

}  // namespace render_test
