// The readers of the online service's replies: the reply check in both modes, the parsers of the
// asynchronous calls (status, profile, save record, comments) and the picture decoder of image requests.
// The first byte picks the reader; the rest is the reply body, zero-terminated as the HTTP layer hands
// it over.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>
#include "client/APIRequest.h"
#include "client/Client.h"
#include "client/ImageRequest.h"
#include "client/UserInfo.h"
#include "core/ImageBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool inPrivateDirectory = [] {
        static char pattern[] = "/tmp/sablix-fuzz-replies-XXXXXX";
        if (!mkdtemp(pattern) || chdir(pattern) != 0)
            return false;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(pattern, ignored);
        });
        return true;
    }();
    if (!size || !inPrivateDirectory)
        return 0;
    static Client client;
    std::vector<unsigned char> body(data + 1, data + size);
    body.push_back(0);
    int length = int(size - 1);
    switch (data[0] % 7)
    {
    case 0:
    case 1:
        client.CheckServerReply(reinterpret_cast<const char *>(body.data()), 200, data[0] % 7 == 1);
        break;
    case 2:
    {
        std::unique_ptr<ImageBuffer> image(ImageRequest::Decode(body.data(), length));
        break;
    }
    default:
    {
        std::unique_ptr<APIRequest> request;
        switch (data[0] % 7)
        {
        case 3:
            request = client.SaveUserInfoAsync(UserInfo());
            break;
        case 4:
            request = client.GetUserInfoAsync("x");
            break;
        case 5:
            request = client.GetSaveAsync(1, 0);
            break;
        default:
            request = client.GetCommentsAsync(1, 0, 20);
            break;
        }
        void *result = request->parser->ProcessResponse(body.data(), length);
        request->parser->Cleanup(result);
        break;
    }
    }
    return 0;
}
