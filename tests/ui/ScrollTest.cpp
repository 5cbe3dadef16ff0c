// Scroll views: bounds and spring back, momentum, dragging over cells through their drag-to-scroll
// parts (which scrolls rather than clicks), and grids laying cells out in lines.
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scroll.h"

namespace uitest {
namespace {

class ScrollTest : public UiTest {
 protected:
  // A 400 x 400 view at the canvas centre holding a grid of `cells` 90 x 90 cells, 3 per line,
  // 100 apart, whose first line touches the view's top edge.
  void build(int cells) {
    root_ = makeRoot();
    GameObject* view = GameObject::create("View", &root_->gameObject());
    view->setLayer(std::string_view("UI"));
    auto* panel = view->addComponent<UIPanel>();
    panel->setClipping(true);
    panel->setClipRect({}, {400.0F, 400.0F});
    scroll_ = view->addComponent<UIScrollView>();
    view->addComponent<UIBoxCollider>()->setBox({}, {400.0F, 400.0F});
    GameObject* gridObject = GameObject::create("Grid", view);
    gridObject->setLocalPosition({-100.0F, 155.0F, 0.0F});
    grid_ = gridObject->addComponent<UIGrid>();
    grid_->cellWidth = 100.0F;
    grid_->cellHeight = 100.0F;
    grid_->maxPerLine = 3;
    for (int i = 0; i < cells; ++i) {
      UISprite* cell = block("Cell", gridObject, {}, 90.0F, 90.0F, Color::white());
      cell->gameObject().addComponent<UIBoxCollider>();
      cell->gameObject().addComponent<UIDragScrollView>();
      cell->gameObject().addComponent<UIButton>()->addClick(UIEventHandler::call([this] { ++cellClicks_; }));
    }
    grid_->reposition();
  }
  // Presses at `from`, moves `steps` equal steps to `to` one per frame, releases there.
  void drag(Vec2 from, Vec2 to, int steps) {
    frame([&](InputState& in) { in.mouseDown(0, px(*root_, from)); });
    for (int i = 1; i <= steps; ++i) {
      Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      frame([&](InputState& in) { in.mouseMove(px(*root_, at)); });
    }
    frame([&](InputState& in) { in.mouseUp(0, px(*root_, to)); });
  }

  UIRoot* root_ = nullptr;
  UIScrollView* scroll_ = nullptr;
  UIGrid* grid_ = nullptr;
  int cellClicks_ = 0;
};

TEST_F(ScrollTest, ContentSpringsBackToEitherBoundAfterADragPastIt) {
  build(30);  // 10 lines: 1000 units of content in a 400-unit view
  frames(2);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), 155.0F);
  EXPECT_FLOAT_EQ(scroll_->outOfBounds(), 0.0F);

  // Pulled down past the top: it lags the pointer, then springs back exactly to the top.
  drag({0.0F, 150.0F}, {0.0F, 50.0F}, 10);
  EXPECT_LT(scroll_->scrollPosition(), 155.0F);
  EXPECT_GT(scroll_->scrollPosition(), 55.0F);
  frames(120);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), 155.0F);
  EXPECT_EQ(scroll_->velocity(), 0.0F);

  // Pushed up far past the bottom: it comes to rest with the last line at the view's bottom.
  drag({0.0F, -180.0F}, {0.0F, 180.0F}, 4);
  drag({0.0F, -180.0F}, {0.0F, 180.0F}, 4);
  drag({0.0F, -180.0F}, {0.0F, 180.0F}, 4);
  frames(300);
  EXPECT_NEAR(scroll_->scrollPosition(), 155.0F + 590.0F, 1e-3F);  // 1000 - 10 units of gap, less the view
  EXPECT_NEAR(scroll_->contentRect().yMin(), -200.0F, 1e-3F);
  // Dragging over the cells scrolled them and clicked none.
  EXPECT_EQ(cellClicks_, 0);
  // A tap on a cell still clicks it.
  drag({0.0F, 0.0F}, {0.0F, 0.0F}, 1);
  EXPECT_EQ(cellClicks_, 1);
}

TEST_F(ScrollTest, WheelScrollsTheViewUnderThePointerAndStopsAtItsBounds) {
  build(30);  // 1000 units of content in a 400-unit view: 590 units to scroll
  frames(2);
  auto wheel = [this](Vec2 at, float notches) {
    frame([&](InputState& in) { in.mouseWheel(notches, px(*root_, at)); });
  };
  // Turned down over a cell, and over the gap between two cells: the list moves on each time.
  wheel({0.0F, 0.0F}, -1.0F);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), 155.0F + UIScrollView::kWheelStep);
  wheel({50.0F, 0.0F}, -1.0F);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), 155.0F + 2.0F * UIScrollView::kWheelStep);
  // Outside the view nothing moves.
  wheel({0.0F, 300.0F}, -1.0F);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), 155.0F + 2.0F * UIScrollView::kWheelStep);
  // Far past either end it stops at the bound, and stays there.
  wheel({0.0F, 0.0F}, -20.0F);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), 155.0F + 590.0F);
  frames(30);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), 155.0F + 590.0F);
  wheel({0.0F, 0.0F}, 20.0F);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), 155.0F);
  EXPECT_EQ(cellClicks_, 0);
}

TEST_F(ScrollTest, FlungContentCoastsThenStopsWithinBounds) {
  build(30);
  frames(2);
  drag({0.0F, -150.0F}, {0.0F, 0.0F}, 5);  // 150 units in 5 frames: a quick fling up
  float atRelease = scroll_->scrollPosition();
  EXPECT_GT(scroll_->velocity(), 0.0F);
  frames(10);
  EXPECT_GT(scroll_->scrollPosition(), atRelease + 20.0F);  // still moving on its own
  frames(600);
  EXPECT_EQ(scroll_->velocity(), 0.0F);
  EXPECT_FLOAT_EQ(scroll_->outOfBounds(), 0.0F);
  float rest = scroll_->scrollPosition();
  frames(10);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), rest);
}

TEST_F(ScrollTest, OutOfBoundsSaysHowFarBackTheContentMustGo) {
  struct Case {
    UIScrollView::Direction direction;
    Vec2 size;    // of the one content widget
    Vec2 centre;  // its position
    float expected;
  };
  using D = UIScrollView::Direction;
  // The view is 400 x 400 around the origin.
  const std::vector<Case> cases = {
      {D::Vertical, {400, 1000}, {0, -300}, 0.0F},     // top at the view's top
      {D::Vertical, {400, 1000}, {0, -350}, 50.0F},    // pulled down 50
      {D::Vertical, {400, 1000}, {0, 350}, -50.0F},    // bottom 50 above the view's bottom
      {D::Vertical, {400, 1000}, {0, 0}, 0.0F},        // in the middle of its range
      {D::Vertical, {400, 100}, {0, 0}, 150.0F},       // shorter than the view: rests at the top
      {D::Horizontal, {1000, 400}, {300, 0}, 0.0F},    // left edge at the view's left
      {D::Horizontal, {1000, 400}, {350, 0}, -50.0F},  // pulled right 50
      {D::Horizontal, {1000, 400}, {-350, 0}, 50.0F},  // right edge inside the view
      {D::Horizontal, {100, 400}, {0, 0}, -150.0F},    // narrower: rests at the left
  };
  for (const Case& c : cases) {
    Engine::reset();
    UIRoot* root = makeRoot();
    GameObject* view = GameObject::create("View", &root->gameObject());
    auto* panel = view->addComponent<UIPanel>();
    panel->setClipping(true);
    panel->setClipRect({}, {400.0F, 400.0F});
    auto* scroll = view->addComponent<UIScrollView>();
    scroll->setDirection(c.direction);
    GameObject* content = GameObject::create("Content", view);
    block("Body", content, c.centre, c.size.x, c.size.y, Color::white());
    EXPECT_FLOAT_EQ(scroll->outOfBounds(), c.expected) << c.size.x << " x " << c.size.y << " at " << c.centre.x
                                                       << ", " << c.centre.y;
    scroll->restrictWithinBounds();
    EXPECT_FLOAT_EQ(scroll->outOfBounds(), 0.0F);
  }
}

TEST_F(ScrollTest, ScrollPositionCanBeSetAndRead) {
  build(30);
  scroll_->setScrollPosition(400.0F);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), 400.0F);
  EXPECT_FLOAT_EQ(scroll_->content()->localPosition().y, 400.0F);
  frames(60);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition(), 400.0F);  // within bounds: it stays
}

TEST_F(ScrollTest, GridPlacesCellsInLinesInChildOrder) {
  build(0);
  grid_->cellWidth = 100.0F;
  grid_->cellHeight = 120.0F;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 8; ++i) cells.push_back(GameObject::create("Cell", &grid_->gameObject()));
  struct Case {
    int child;
    Vec2 at;
  };
  // Three per line, left to right, lines downwards.
  const std::vector<Case> rows = {{0, {0, 0}},    {1, {100, 0}},  {2, {200, 0}},   {3, {0, -120}},
                                  {4, {100, -120}}, {5, {200, -120}}, {6, {0, -240}}, {7, {100, -240}}};
  grid_->reposition();
  for (const Case& c : rows) EXPECT_EQ(cells[c.child]->localPosition().xy(), c.at) << "child " << c.child;

  // An inactive child takes no place; the next one moves up into it.
  cells[1]->setActive(false);
  grid_->reposition();
  EXPECT_EQ(cells[2]->localPosition().xy(), (Vec2{100, 0}));
  EXPECT_EQ(cells[4]->localPosition().xy(), (Vec2{0, -120}));
  // Unless inactive children keep their place.
  grid_->hideInactive = false;
  grid_->reposition();
  EXPECT_EQ(cells[2]->localPosition().xy(), (Vec2{200, 0}));

  // Columns of three instead: down first, then right.
  grid_->arrangement = UIGrid::Arrangement::Vertical;
  grid_->reposition();
  EXPECT_EQ(cells[4]->localPosition().xy(), (Vec2{100, -120}));
  EXPECT_EQ(cells[7]->localPosition().xy(), (Vec2{200, -120}));
}

}  // namespace
}  // namespace uitest
