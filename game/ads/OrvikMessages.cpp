#include "game/ads/OrvikMessages.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Reads the keys one by one; the first key of the wrong type spoils the record.
class Reader {
public:
    explicit Reader(const Json& j) : j_(j) {}
    Reader& text(const char* key, std::string& out) {
        if (auto v = find(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else ok_ = false;
        }
        return *this;
    }
    Reader& number(const char* key, int& out) {
        if (auto v = find(key)) {
            if (v->is_number_integer() && v->get<long long>() >= INT32_MIN && v->get<long long>() <= INT32_MAX)
                out = v->get<int>();
            else ok_ = false;
        }
        return *this;
    }
    bool ok() const { return ok_; }

private:
    const Json* find(const char* key) const {
        auto it = j_.find(key);
        if (it == j_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    const Json& j_;
    bool ok_ = true;
};

std::optional<Json> object(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

}  // namespace

std::optional<Message> Message::fromJson(const std::string& text) {
    auto j = object(text);
    if (!j) return std::nullopt;
    Message m;
    Reader r(*j);
    r.text("function", m.function).text("message", m.message).text("position", m.position).number("callbackObj", m.callbackObj);
    if (!r.ok()) return std::nullopt;
    return m;
}

std::optional<UserStatusMsg> UserStatusMsg::fromJson(const std::string& text) {
    auto j = object(text);
    if (!j) return std::nullopt;
    UserStatusMsg m;
    if (!Reader(*j).number("status", m.status).ok()) return std::nullopt;
    auto it = j->find("instructions");
    if (it != j->end() && !it->is_null()) {
        if (!it->is_array()) return std::nullopt;
        for (const Json& e : *it) {
            if (!e.is_object()) return std::nullopt;
            UserInstruction u;
            Reader r(e);
            r.number("type", u.type).text("title", u.title).text("msg", u.msg);
            r.number("login_time", u.login_time).number("logout_time", u.logout_time);
            if (!r.ok()) return std::nullopt;
            m.instructions.push_back(std::move(u));
        }
    }
    return m;
}

std::optional<UserIndentificationMsg> UserIndentificationMsg::fromJson(const std::string& text) {
    auto j = object(text);
    if (!j) return std::nullopt;
    UserIndentificationMsg m;
    Reader r(*j);
    r.text("msg", m.msg).number("result", m.result).text("unionid", m.unionid).text("certification", m.certification);
    if (!r.ok()) return std::nullopt;
    return m;
}

std::optional<ImageInfo> ImageInfo::fromJson(const std::string& text) {
    auto j = object(text);
    if (!j) return std::nullopt;
    ImageInfo m;
    Reader r(*j);
    r.text("AdDes", m.AdDes).text("mImageUrl", m.mImageUrl).text("Icon", m.Icon);
    r.text("AdTitle", m.AdTitle).text("CTAText", m.CTAText).text("pos", m.pos);
    if (!r.ok()) return std::nullopt;
    return m;
}
