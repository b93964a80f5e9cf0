#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace castaway::engine {

// A handle to a node of a scene. Anything that keeps a node beyond the
// current call (timers, tweens, click handlers, controllers) keeps its id and
// asks the scene for the node when it needs it; a destroyed node's id never
// comes back, so a stale handle finds nothing instead of another node.
struct NodeId {
  std::uint32_t value = 0;

  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(NodeId, NodeId) = default;
};

}  // namespace castaway::engine

template <>
struct std::hash<castaway::engine::NodeId> {
  std::size_t operator()(castaway::engine::NodeId id) const noexcept {
    return std::hash<std::uint32_t>{}(id.value);
  }
};
