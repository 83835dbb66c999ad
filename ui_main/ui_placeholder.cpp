// The window library grows here with the desktop program.
namespace {
[[maybe_unused]] int g_uiPlaceholder = 0;
}
