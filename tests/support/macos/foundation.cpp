#include <utility>

#include "support/macos/toolkit.h"

namespace support::mac {
namespace {

Object runLoop;

void defineObject() {
    Class& object = defineClass("NSObject", nullptr);
    object.isa->define("alloc", [](Class* self, Selector) {
        require(self->instantiate, "cannot allocate a " + self->name);
        return self->instantiate(*self);
    });
    object.define("retain", [](Object* self, Selector) { return retain(self); });
    object.define("release", [](Object* self, Selector) { release(self); });
}

void defineString() {
    Class& string = defineClass("NSString", &findClass("NSObject"));
    string.isa->define("stringWithCharacters:length:",
                       [](Class*, Selector, const char16_t* text, size_t length) {
                           return makeString({text, length});
                       });
    string.define("length", [](String* self, Selector) { return self->text.size(); });
    string.define("characterAtIndex:", [](String* self, Selector, size_t index) {
        require(index < self->text.size(), "an index beyond the string");
        return self->text[index];
    });
}

/// The run loop holds a timer, and the timer its target, until it is invalidated.
void defineTimer() {
    Class& timer = defineClass("NSTimer", &findClass("NSObject"));
    timer.isa->define("timerWithTimeInterval:target:selector:userInfo:repeats:",
                      [](Class* self, Selector, double interval, Object* target, Selector selector,
                         Object* userInfo, bool repeats) {
                          require(!userInfo && repeats, "only plain repeating timers are modelled");
                          Timer* made = create<Timer>(*self);
                          made->interval = interval;
                          made->target = retain(target);
                          made->selector = selector;
                          return autorelease(made);
                      });
    timer.define("invalidate", [](Timer* self, Selector) {
        release(std::exchange(self->target, nullptr));
        if (std::erase(desktop.timers, self) > 0) release(self);
    });

    runLoop.isa = &defineClass("NSRunLoop", &findClass("NSObject"));
    runLoop.isa->isa->define("currentRunLoop", [](Class*, Selector) { return &runLoop; });
    runLoop.isa->define("addTimer:forMode:", [](Object*, Selector, Object* added, Object* mode) {
        require(expect<String>(mode).text == u"kCFRunLoopCommonModes", "an unknown run-loop mode");
        desktop.timers.push_back(&expect<Timer>(retain(added)));
    });
}

}  // namespace

Object* makeString(std::u16string text) {
    String* string = create<String>(findClass("NSString"));
    string->text = std::move(text);
    return autorelease(string);
}

void defineFoundation() {
    defineObject();
    defineString();
    defineTimer();
    defineClass("NSDate", &findClass("NSObject"))
        .isa->define("timeIntervalSinceReferenceDate",
                     [](Class*, Selector) { return desktop.secondsSince2001; });
}

}  // namespace support::mac
