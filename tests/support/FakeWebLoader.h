// A web loader for tests: answers come from a table, local files are read, and every request
// finishes at the next pump unless the loader holds them. Pictures are stand-in files
// ("PNG 2x3", "JPG 4x4", ...) so no decoder is needed.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/WebLoader.h"

struct FakeWebLoader : WebLoader {
    struct Answer {
        std::string bytes;
        std::string error;
    };
    std::map<std::string, Answer> answers;  // by address; others fail as not found
    bool networkOn = true;                  // off: every address but file:// fails
    bool hold = false;                      // keep requests in flight until Release()
    std::vector<std::string> requested;     // every address asked for, in order

    static std::string PictureFile(const std::string& format, int w, int h) {
        return format + " " + std::to_string(w) + "x" + std::to_string(h);
    }
    // The stand-in decoder: "<format> WxH" with a format of PNG, JPG or GIF.
    static std::shared_ptr<Picture> Decode(const std::string& bytes) {
        char format[4] = {};
        int w = 0, h = 0;
        if (std::sscanf(bytes.c_str(), "%3s %dx%d", format, &w, &h) != 3 || w < 1 || h < 1)
            return nullptr;
        std::string f = format;
        if (f != "PNG" && f != "JPG" && f != "GIF") return nullptr;
        auto picture = std::make_shared<Picture>();
        picture->width = w;
        picture->height = h;
        picture->rgba.assign(size_t(w) * size_t(h) * 4, 255);
        return picture;
    }
    // The path of a file:// address made by FileAddress.
    static std::string PathOf(const std::string& url) {
        std::string path;
        for (size_t i = 7; i < url.size(); ++i) {
            if (url[i] == '%' && i + 2 < url.size()) {
                path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                path += url[i];
            }
        }
        return path;
    }

    std::shared_ptr<WebRequest> Get(const std::string& url) override {
        return Start(url, WebRequest::Kind::Bytes);
    }
    std::shared_ptr<WebRequest> GetTexture(const std::string& url) override {
        return Start(url, WebRequest::Kind::Picture);
    }
    std::shared_ptr<WebRequest> GetTextureAsPng(const std::string& url) override {
        return Start(url, WebRequest::Kind::Png);
    }

    void Pump() {
        if (!hold) Release();
    }
    void Release() {
        for (auto& request : std::exchange(inFlight, {}))
            Reply(*request);
    }
    // Finishes the requests for one address only.
    void Release(const std::string& url) {
        std::erase_if(inFlight, [&](auto& request) {
            if (request->url() != url) return false;
            Reply(*request);
            return true;
        });
    }
    std::vector<std::shared_ptr<WebRequest>> inFlight;

  private:
    std::shared_ptr<WebRequest> Start(const std::string& url, WebRequest::Kind kind) {
        requested.push_back(url);
        inFlight.push_back(std::make_shared<WebRequest>(url, kind));
        return inFlight.back();
    }
    void Reply(WebRequest& request) {
        const std::string& url = request.url();
        Answer answer;
        if (url.rfind("file://", 0) == 0) {
            std::ifstream in(PathOf(url), std::ios::binary);
            if (in)
                answer.bytes.assign(std::istreambuf_iterator<char>(in), {});
            else
                answer.error = "Couldn't open file " + PathOf(url);
        } else if (!networkOn) {
            answer.error = "Could not resolve host";
        } else if (auto it = answers.find(url); it != answers.end()) {
            answer = it->second;
        } else {
            answer.error = "HTTP 404";
        }
        if (!answer.error.empty()) return request.Fail(answer.error);
        if (request.kind() == WebRequest::Kind::Bytes)
            return request.Succeed({answer.bytes.begin(), answer.bytes.end()});
        std::shared_ptr<Picture> picture = Decode(answer.bytes);
        if (!picture) return request.Fail("not a picture");
        if (request.kind() == WebRequest::Kind::Picture)
            return request.Succeed({answer.bytes.begin(), answer.bytes.end()}, std::move(picture));
        std::string png = PictureFile("PNG", picture->width, picture->height);
        request.Succeed({png.begin(), png.end()});
    }
};
