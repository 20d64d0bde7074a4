/*
 * Runs HTTP GET requests side by side without waiting for them, through libcurl's multi interface
 * loaded at run time. Get configures a transfer, puts it in the shared `running` list and polls
 * once; after that a registered system calls PollAll, which moves data, lets OnBody collect the
 * reply and passes finished transfers to Finish. Finish turns curl's code and the HTTP status into
 * a result, then PollAll lets go of the request. libcurl holds raw pointers to requests, so one
 * must stay in `running` until its handle is detached.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

// libcurl and the thirty-odd libraries it pulls in (TLS, compression, name lookup...) are
// loaded when the first request starts, not at launch: most runs fetch nothing before their
// first frame. The library is found by its fixed name only, through the system's own search.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    std::string error;  ///< why it could not be loaded; empty when it was

    static const CurlApi& Get() {
        // Loaded once and kept for the whole run. A failure is remembered as well, so a later
        // request does not search again.
        static const CurlApi* api = Load();
        return *api;
    }

private:
    static CurlApi* Load() {
        auto* api = new CurlApi;
        void* lib = nullptr;
        // RTLD_NOW resolves everything at load, so a library with a missing dependency fails here
        // and the second name gets its turn.
        for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
            if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!lib) {
            const char* why = dlerror();
            api->error = std::string("libcurl could not be loaded: ") + (why ? why : "not found");
            Log::Error("WebRequest: {}", api->error);
            return api;
        }
        bool complete = true;
        auto bind = [&](auto& fn, const char* symbol) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, symbol));
            complete = complete && fn != nullptr;
        };
        bind(api->global_init, "curl_global_init");
        bind(api->multi_init, "curl_multi_init");
        bind(api->multi_add_handle, "curl_multi_add_handle");
        bind(api->multi_remove_handle, "curl_multi_remove_handle");
        bind(api->multi_perform, "curl_multi_perform");
        bind(api->multi_info_read, "curl_multi_info_read");
        bind(api->easy_init, "curl_easy_init");
        bind(api->easy_setopt, "curl_easy_setopt");
        bind(api->easy_getinfo, "curl_easy_getinfo");
        bind(api->easy_cleanup, "curl_easy_cleanup");
        bind(api->easy_strerror, "curl_easy_strerror");
        if (!complete) {
            api->error = "libcurl could not be loaded: a function is missing from it";
            Log::Error("WebRequest: {}", api->error);
        }
        return api;
    }
};

const CurlApi& Curl() { return CurlApi::Get(); }

}  // namespace

struct WebTransfers {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> running;  // kept alive until done

    static WebTransfers& Get() {
        // Runs once, on the first use. The polling system is registered even without libcurl;
        // PollAll then finds an empty list and returns.
        static WebTransfers* t = [] {
            auto* w = new WebTransfers;
            if (Curl().error.empty()) {
                Curl().global_init(CURL_GLOBAL_DEFAULT);
                w->multi = Curl().multi_init();
            }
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
        // With a limit of 100 and 90 bytes held, a chunk of 10 is kept and one of 11 is refused.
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
        Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r._responseCode = status;
        // Tested first because stopping in OnBody reaches this point as CURLE_WRITE_ERROR, which
        // would otherwise get curl's general text.
        if (r._tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r._result = WebResult::DataProcessingError;
            r._error = "the reply is larger than " + std::to_string(r._maxBodyBytes) + " bytes";
            std::string().swap(r._body);  // a cut-off body is of no use; give its memory back
        } else if (code != CURLE_OK) {
            r._result = code == CURLE_WRITE_ERROR ? WebResult::DataProcessingError : WebResult::ConnectionError;
            r._error = Curl().easy_strerror(code);
        } else if (status >= 400) {
            // curl counts a 404 as a completed transfer, so the status is checked separately; the
            // body is kept in this case.
            r._result = WebResult::ProtocolError;
            r._error = "HTTP/1.1 " + std::to_string(status);
        } else {
            r._result = WebResult::Success;
        }
        // The handle must leave the multi handle before it is freed. Nulling _easy keeps the
        // destructor from freeing it again.
        Curl().multi_remove_handle(multi, easy);
        Curl().easy_cleanup(easy);
        r._easy = nullptr;
    }
};

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) { return Get(url, Limits{}); }

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const Limits& limits) {
    WebTransfers& t = WebTransfers::Get();
    std::shared_ptr<WebRequest> req(new WebRequest);
    req->_url = url;
    // A negative limit becomes 0 instead of a huge unsigned number, so OnBody refuses any
    // non-empty body.
    req->_maxBodyBytes = size_t(std::max(0L, limits.maxBodyBytes));
    CURL* easy = t.multi ? Curl().easy_init() : nullptr;
    if (!easy) {  // no libcurl on this machine: the request fails like an unreachable host
        req->_result = WebResult::ConnectionError;
        req->_error = Curl().error.empty() ? "the transfer could not be set up" : Curl().error;
        return req;
    }
    req->_easy = easy;
    Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The first address may use http, but a redirect must lead to https; a fourth redirect ends
    // the transfer.
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE, limits.maxBodyBytes);
    // Keeps libcurl from using signals for timeouts, which could interrupt other threads.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfers::OnBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
    // Lets PollAll find the request from the curl handle alone.
    Curl().easy_setopt(easy, CURLOPT_PRIVATE, req.get());
    Curl().multi_add_handle(t.multi, easy);
    // Must come before PollAll, which returns at once when the list is empty.
    t.running.push_back(req);
    PollAll();  // start connecting now rather than next frame
    return req;
}

WebRequest::~WebRequest() {
    // Normally null by now, since `running` shares ownership until Finish or Abort has released
    // the handle.
    if (_easy) {
        Curl().multi_remove_handle(WebTransfers::Get().multi, static_cast<CURL*>(_easy));
        Curl().easy_cleanup(static_cast<CURL*>(_easy));
    }
}

void WebRequest::Abort() {
    if (IsDone() || !_easy) return;
    WebTransfers& t = WebTransfers::Get();
    Curl().multi_remove_handle(t.multi, static_cast<CURL*>(_easy));
    Curl().easy_cleanup(static_cast<CURL*>(_easy));
    _easy = nullptr;
    _result = WebResult::ConnectionError;
    _error = "Request aborted";
    // Last, because this may drop a reference to the object itself; the caller needs to hold its
    // own for the length of the call.
    std::erase_if(t.running, [this](auto& p) { return p.get() == this; });
}

void WebRequest::PollAll() {
    WebTransfers& t = WebTransfers::Get();
    if (t.running.empty() || !t.multi) return;
    int stillRunning = 0;
    Curl().multi_perform(t.multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = Curl().multi_info_read(t.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest* req = nullptr;
        Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &req);
        // Copied before Finish, because removing the handle from the multi handle invalidates the
        // message.
        CURLcode code = msg->data.result;
        if (req) t.Finish(*req, code);
    }
    // Erased after the loop, so that no request is destroyed while messages are still being read.
    std::erase_if(t.running, [](auto& p) { return p->IsDone(); });
}

// Requests that failed during setup were not added, so they are not counted.
int WebRequest::ActiveCount() { return static_cast<int>(WebTransfers::Get().running.size()); }

}  // namespace engine
