// Registers the UI widget kit's components for scene files and installs the UI draw pass.
#pragma once

namespace platform {

// Component names: "UIRoot", "UIPanel", "UIWidget", "UISprite", "UILabel", "UIButton",
// "UIBoxCollider", "UIScrollView", "UIDragScrollView", "UIGrid", "UIProgressBar",
// "UITweenAlpha", "UITweenColor", "UIAnchor", "UiGalleryDemo".
void registerUiComponents();

}  // namespace platform
