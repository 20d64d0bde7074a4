#pragma once
// Reads a component's fields from JSON the way the scene loader does, without a scene file.
#include "engine/meta/Codec.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct DecodeHelper : engine::meta::DecodeContext {
    std::string error;
    std::vector<std::function<bool(DecodeContext&)>> deferred;
    std::function<std::shared_ptr<void>(const std::string&)> assets;

    void Fail(std::string message) override {
        if (error.empty()) error = KeyPath() + ": " + message;
    }
    bool Failed() const override { return !error.empty(); }
    void Defer(std::function<bool(DecodeContext&)> fn) override { deferred.push_back(std::move(fn)); }
    engine::GameObject* FindById(const std::string& id) override {
        Fail("no object '" + id + "'");
        return nullptr;
    }
    std::shared_ptr<void> LoadAsset(const std::string& path, const engine::meta::TypeDesc&) override {
        auto a = assets ? assets(path) : nullptr;
        if (!a) Fail("no asset '" + path + "'");
        return a;
    }

    /// Decodes `text` into the fields of `object`; returns the first error (empty = fine).
    std::string Read(engine::Object* object, const char* className, const char* text) {
        const auto* cls = engine::meta::Registry::Get().FindClass(className);
        if (!cls) return std::string("class not registered: ") + className;
        engine::meta::DecodeFields(*cls, object, nlohmann::json::parse(text), *this);
        for (auto& fn : deferred) fn(*this);
        return error;
    }
};
