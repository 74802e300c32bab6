#pragma once

namespace ravok::macos {

/// Opens one framework and binds a list of its functions into process-wide pointers, which bear
/// the functions' own names. The framework is never closed, so a loader has nothing to destroy
/// and can be a global. For the user-interface thread only.
class SharedLibLoader {
public:
    /// Does nothing the second time. A missing framework or function stops the process.
    void load();

protected:
    constexpr explicit SharedLibLoader(const char* libraryPath) : libraryPath_(libraryPath) {}
    ~SharedLibLoader() = default;

    virtual void loadSymbols() = 0;

    template <class Function>
    void bind(Function*& pointer, const char* name) const {
        pointer = reinterpret_cast<Function*>(findSymbol(name));
    }

private:
    void* findSymbol(const char* name) const;

    const char* libraryPath_;
    void* handle_ = nullptr;
};

}  // namespace ravok::macos

/// In `loadSymbols`: binds a pointer to the function of the same name.
#define RAVOK_BIND(function) bind(function, #function)
