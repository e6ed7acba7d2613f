#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

namespace quilmere::text {

// Where a transform hands its output, piece by piece: a reference to any callable that takes
// one piece, such as a lambda that appends it to a string. Lets the transforms take any
// callable without being templates in this header. It does not own the callable, which must
// outlive the call that it is passed to.
template <class Piece>
class PieceSink {
  public:
    // Implicit, so that a lambda is passed as it is; never taken for a copy of a PieceSink.
    template <class Sink>
    PieceSink(Sink&& sink) requires(std::is_invocable_v<Sink&, Piece> &&
                                    !std::is_same_v<std::remove_cvref_t<Sink>, PieceSink>)
        : context_(const_cast<void*>(static_cast<const void*>(std::addressof(sink)))),
          call_([](void* context, Piece piece) {
              (*static_cast<std::remove_reference_t<Sink>*>(context))(piece);
          }) {}

    void operator()(Piece piece) const { call_(context_, piece); }

  private:
    void* context_;
    void (*call_)(void* context, Piece piece);
};

using Utf16Sink = PieceSink<std::u16string_view>;
using Utf8Sink = PieceSink<std::string_view>;

}  // namespace quilmere::text
