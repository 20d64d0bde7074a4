#include "engine/platform/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

namespace engine {

struct WebTransfers {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> running;  // kept alive until done

    static WebTransfers& Get() {
        static WebTransfers* t = [] {
            auto* w = new WebTransfers;
            curl_global_init(CURL_GLOBAL_DEFAULT);
            w->multi = curl_multi_init();
            Runtime::Get().AddSystem(FramePhase::Input, 50, "web requests", [] { WebRequest::PollAll(); });
            return w;
        }();
        return *t;
    }

    // The announced length is checked before the body comes (CURLOPT_MAXFILESIZE), but a
    // chunked or unannounced body is only known as it arrives: count it here and stop the
    // transfer as soon as it would pass the limit.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* req = static_cast<WebRequest*>(user);
        const size_t n = size * count;
        if (req->_body.size() + n > req->_maxBodyBytes) {
            req->_tooLarge = true;
            return 0;  // anything but n ends the transfer with a write error
        }
        req->_body.append(data, n);
        return n;
    }

    void Finish(WebRequest& r, CURLcode code) {
        CURL* easy = static_cast<CURL*>(r._easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r._responseCode = status;
        if (r._tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r._result = WebResult::DataProcessingError;
            r._error = "the reply is larger than " + std::to_string(r._maxBodyBytes) + " bytes";
            std::string().swap(r._body);  // a cut-off body is of no use; give its memory back
        } else if (code != CURLE_OK) {
            r._result = code == CURLE_WRITE_ERROR ? WebResult::DataProcessingError : WebResult::ConnectionError;
            r._error = curl_easy_strerror(code);
        } else if (status >= 400) {
            r._result = WebResult::ProtocolError;
            r._error = "HTTP/1.1 " + std::to_string(status);
        } else {
            r._result = WebResult::Success;
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        r._easy = nullptr;
    }
};

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) { return Get(url, Limits{}); }

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const Limits& limits) {
    WebTransfers& t = WebTransfers::Get();
    std::shared_ptr<WebRequest> req(new WebRequest);
    req->_url = url;
    req->_maxBodyBytes = size_t(std::max(0L, limits.maxBodyBytes));
    CURL* easy = curl_easy_init();
    req->_easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE, limits.maxBodyBytes);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfers::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, req.get());
    curl_multi_add_handle(t.multi, easy);
    t.running.push_back(req);
    PollAll();  // start connecting now rather than next frame
    return req;
}

WebRequest::~WebRequest() {
    if (_easy) {
        curl_multi_remove_handle(WebTransfers::Get().multi, static_cast<CURL*>(_easy));
        curl_easy_cleanup(static_cast<CURL*>(_easy));
    }
}

void WebRequest::Abort() {
    if (IsDone() || !_easy) return;
    WebTransfers& t = WebTransfers::Get();
    curl_multi_remove_handle(t.multi, static_cast<CURL*>(_easy));
    curl_easy_cleanup(static_cast<CURL*>(_easy));
    _easy = nullptr;
    _result = WebResult::ConnectionError;
    _error = "Request aborted";
    std::erase_if(t.running, [this](auto& p) { return p.get() == this; });
}

void WebRequest::PollAll() {
    WebTransfers& t = WebTransfers::Get();
    if (t.running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(t.multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(t.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest* req = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &req);
        CURLcode code = msg->data.result;
        if (req) t.Finish(*req, code);
    }
    std::erase_if(t.running, [](auto& p) { return p->IsDone(); });
}

int WebRequest::ActiveCount() { return static_cast<int>(WebTransfers::Get().running.size()); }

}  // namespace engine
