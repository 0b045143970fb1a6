/*
 * Checks the scene tree's rules for draw order, bounding boxes, conversion between spaces and
 * reference counts. Each test keeps a Harness alive for its whole body and builds its nodes inside
 * it. Geometry is compared within 1e-3 because scaling and rotation round in float, while draw
 * order and reference counts must match exactly.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/harness.h"
#include "engine/backend/headless/session.h"
#include "engine/core/node.h"

using namespace engine;

namespace {

// A node with a size, standing in for a sprite.
Node* box(float w, float h, Vec2 anchor = {0.5f, 0.5f}) {
    Node* n = Node::create();
    n->set_content_size({w, h});
    n->set_anchor_point(anchor);
    return n;
}

void expect_rect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

}  // namespace

// Children with z below zero come before their parent, the others after it in ascending z, and
// equal z falls back to the order of adding. That gives d (-1), root, b (0), then a and c (both
// 1).
TEST(NodeTree, EqualZKeepsInsertionOrderAndNegativeZDrawsFirst) {
    Harness h;
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    root->add_child(a, 1);
    root->add_child(b, 0);
    root->add_child(c, 1);
    root->add_child(d, -1);
    std::vector<Node*> order;
    root->collect_in_draw_order(order);
    EXPECT_EQ(order, (std::vector<Node*>{d, root, b, a, c}));

    // Changing z moves a node behind the others of its new z that were added before.
    b->set_local_z(1);
    order.clear();
    root->collect_in_draw_order(order);
    EXPECT_EQ(order, (std::vector<Node*>{d, root, a, c, b}));
}

// The position places the anchor, and scale and rotation work about that point. A 20x40 box at
// (100, 200) with a centre anchor starts at (100 - 10, 200 - 20) = (90, 180); doubling x and
// halving y makes it 40x20 from (80, 190).
TEST(NodeTree, BoundingBoxFollowsAnchorScaleRotationButNotFlip) {
    Harness h;
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rot;
        bool flip;
        Rect expect;
    } cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, false, {90, 180, 20, 40}},
        {"corner anchor", {0, 0}, 1, 1, 0, false, {100, 200, 20, 40}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, false, {80, 190, 40, 20}},
        {"negative scale mirrors", {0, 0}, -1, 1, 0, false, {80, 200, 20, 40}},
        {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, false, {80, 190, 40, 20}},
        {"clockwise turn about the corner", {0, 0}, 1, 1, 90, false, {100, 180, 40, 20}},
        {"flip changes nothing", {0.5f, 0.5f}, 1, 1, 0, true, {90, 180, 20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = box(20, 40, c.anchor);
        n->set_position(100, 200);
        n->set_scale(c.sx, c.sy);
        n->set_rotation(c.rot);
        n->set_flip_x(c.flip);
        n->set_flip_y(c.flip);
        expect_rect(n->bounding_box(), c.expect.origin.x, c.expect.origin.y, c.expect.size.width,
                    c.expect.size.height);
    }
}

// The parent mixes a shift, a rotation and an unequal scale, so an inverse that undid them in the
// wrong order would not come back to p.
TEST(NodeTree, WorldAndNodeSpaceRoundTrip) {
    Harness h;
    Node* parent = box(100, 100);
    parent->set_position(300, 300);
    parent->set_rotation(30);
    parent->set_scale(1.5f, 0.75f);
    Node* child = box(10, 10);
    child->set_position(20, 70);
    parent->add_child(child);
    parent->retain();
    for (Vec2 p : {Vec2(0, 0), Vec2(5, 5), Vec2(-40, 12.5f)}) {
        Vec2 w = child->convert_to_world_space(p);
        Vec2 back = child->convert_to_node_space(w);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    parent->release();
}

TEST(NodeTree, LayerScalesAboutTheWindowCentre) {
    Harness h;
    Layer* layer = Layer::create();
    // Only y is scaled, about 512: 512 + (1000 - 512) * 0.8 = 902.4, while x stays at 50.
    layer->set_scale_y(0.8f);
    // Design y 1000 is drawn at 902.4; the content spans 102.4 .. 921.6.
    EXPECT_NEAR(layer->convert_to_world_space({384, 1000}).y, 902.4f, 1e-3);
    EXPECT_NEAR(layer->convert_to_world_space({384, 0}).y, 102.4f, 1e-3);
    EXPECT_NEAR(layer->convert_to_node_space({384, 921.6f}).y, 1024.0f, 1e-3);
    EXPECT_NEAR(layer->convert_to_world_space({50, 512}).x, 50.0f, 1e-3);
}

TEST(NodeTree, HarnessDesignPointsUseTheSameSquash) {
    Harness h;
    // Window points are y-down: screen y 902.4 is 121.6 from the top.
    EXPECT_NEAR(design_to_view({10, 1000}).y, 1024 - 902.4f, 1e-3);
    // The way back flips y first, 1024 - 102.4 = 921.6, then undoes the squash: 512 + 409.6 / 0.8
    // = 1024.
    EXPECT_NEAR(view_to_design({10, 1024 - 921.6f}).y, 1024.0f, 1e-3);
}

TEST(NodeTree, RemovingAndReparentingKeepsReferencesBalanced) {
    Harness h;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* kid = Node::create();
    a->retain();
    b->retain();
    a->add_child(kid);
    kid->retain();
    b->add_child(kid);  // moves it
    EXPECT_EQ(kid->parent(), b);
    EXPECT_TRUE(a->children().empty());
    // Create, a's add_child and the retain above make 3; the move swaps a's reference for b's, so
    // the count stays the same.
    EXPECT_EQ(kid->ref_count(), 3);  // b, our retain, the autorelease pool
    b->remove_child(kid);
    EXPECT_EQ(kid->parent(), nullptr);
    // With b's reference dropped by remove_child, this gives back the test's own and leaves the
    // pool's.
    kid->release();
    a->release();
    b->release();
}
