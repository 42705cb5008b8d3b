#include "platform/window/rendering.hpp"

namespace korvane::platform::window {

void use_program_rendering(WebKitWebView* view) {
  // Composited, every frame of an animation is drawn again in full through GL, on Mesa's software rasterizer
  // where there is no GPU: the sidebar's pulsing icon then keeps a core busy, and those painting threads have
  // crashed in long runs. Without compositing no GL context is made for the page at all.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace korvane::platform::window
