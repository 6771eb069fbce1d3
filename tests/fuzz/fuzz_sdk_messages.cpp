// What the publisher's SDK and the strategy server send, from any text: a
// record or nothing, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/ads/AdsTime.h"
#include "game/ads/OrvikMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto m = Message::fromJson(text)) {
        // The envelope's message is itself a payload for some callbacks.
        UserStatusMsg::fromJson(m->message);
        UserIndentificationMsg::fromJson(m->message);
        ImageInfo::fromJson(m->message);
    }
    UserStatusMsg::fromJson(text);
    UserIndentificationMsg::fromJson(text);
    ImageInfo::fromJson(text);
    std::string why;
    if (auto strategy = AdsTime::parse(text, &why)) strategy->describe();
    return 0;
}
