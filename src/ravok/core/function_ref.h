#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace ravok {

template <class Signature>
class FunctionRef;

/// A borrowed callable: two pointers and no allocation. The callable must outlive every call.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
public:
    constexpr FunctionRef() = default;

    template <class Callable,
              class = std::enable_if_t<std::is_invocable_r_v<Result, const Callable&, Args...>>>
    FunctionRef(const Callable& callable)
        : callable_(std::addressof(callable)), call_([](const void* self, Args... args) -> Result {
              return (*static_cast<const Callable*>(self))(std::forward<Args>(args)...);
          }) {}

    Result operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

private:
    const void* callable_ = nullptr;
    Result (*call_)(const void*, Args...) = nullptr;
};

}  // namespace ravok
