// Anchor source of the game library; the subsystem folders add the rest.
namespace game {
[[maybe_unused]] constexpr const char* kLibraryName = "bridal";
}
