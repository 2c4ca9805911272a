#pragma once
// libcurl, loaded when the program first transfers something instead of at
// its start: the library and its TLS, Kerberos and LDAP libraries are most
// of what the loader maps, and a start that sends nothing needs none of
// them. The functions the transfers call, taken from the loaded library.

#include <QString>
#include <curl/curl.h>

namespace ksm {

struct CurlApi {
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    curl_mime* (*mime_init)(CURL*);
    void (*mime_free)(curl_mime*);
    curl_mimepart* (*mime_addpart)(curl_mime*);
    CURLcode (*mime_data)(curl_mimepart*, const char*, size_t);
    CURLcode (*mime_filedata)(curl_mimepart*, const char*);
    CURLcode (*mime_encoder)(curl_mimepart*, const char*);
    CURLcode (*mime_type)(curl_mimepart*, const char*);
};

// The library, loaded and initialised on the first call (from any thread);
// null when it cannot be loaded, and then `why` (when given) says what is
// missing.
const CurlApi* loadCurl(QString* why = nullptr);

// The loaded library, for code that holds a handle it made (so loadCurl
// succeeded before).
const CurlApi& curl();

} // namespace ksm
