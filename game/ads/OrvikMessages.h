#pragma once
// The records the publisher's SDK sends as JSON text: the envelope of every
// callback and the payloads some callbacks carry. Readers fill fields from
// keys of the same name; missing keys keep their defaults, a key of the
// wrong type or text that is not a JSON object gives nothing.
#include <optional>
#include <string>
#include <vector>

struct Message {
    std::string function;
    std::string message;
    std::string position;
    int callbackObj = 0;
    static std::optional<Message> fromJson(const std::string& text);
};

struct UserInstruction {
    int type = 0;
    std::string title;
    std::string msg;
    int login_time = 0;
    int logout_time = 0;
};

struct UserStatusMsg {
    int status = 0;
    std::vector<UserInstruction> instructions;
    static std::optional<UserStatusMsg> fromJson(const std::string& text);
};

struct UserIndentificationMsg {
    std::string msg;
    int result = 0;
    std::string unionid;
    std::string certification;
    static std::optional<UserIndentificationMsg> fromJson(const std::string& text);
};

// A native ad as the SDK describes it.
struct ImageInfo {
    std::string AdDes;
    std::string mImageUrl;
    std::string Icon;
    std::string AdTitle;
    std::string CTAText;
    std::string pos;
    static std::optional<ImageInfo> fromJson(const std::string& text);
};
