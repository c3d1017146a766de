// Campaign media: pictures for each preload, videos from a small cache in the data folder.

#include "crosspromo/client.h"
#include "platform/canvas/graphic.h"
#include "platform/storage/crypto.h"
#include "platform/storage/files.h"
#include "platform/video/video_player.h"

#include <charconv>
#include <fstream>
#include <unordered_map>

namespace QCrosspromo::Services {

using namespace QCrosspromo::Utilities;

namespace {

// A cached file has to pass this bound and the next one: 5000 bytes exceed the first and still
// fail in IsValidVideoFile.
constexpr std::uintmax_t smallestCachedBytes = 1024;
constexpr std::uintmax_t smallestValidBytes = 10240;
// Counts the videos kept by TrimCache, which runs before the new download, so the folder can hold
// one more afterwards.
constexpr std::size_t keptVideos = 5;
constexpr float preparationSeconds = 10;
// Upper-case hexadecimal text, compared as prefixes with the file's bytes from the fifth on. An
// entry of 8 digits covers four bytes, the one of 16 covers eight.
constexpr std::string_view mp4Headers[] = {"667479706D703432", "6D6F6F76", "6D646174", "66726565",
                                           "77696465",         "736B6970", "6A502020"};

/// Takes the pixels over, so that a large picture is not copied on the main thread.
Shared<Sprite> SpriteOf(const HttpResponse& response) {
    if (!response.image || response.image->width < 1 || response.image->height < 1)
        return nullptr;
    // The reply's pixels are gone after this, so a reply can be turned into a sprite once.
    return Sprite::FromPixels(response.image->width, response.image->height, std::move(response.image->rgba));
}

HttpRequest PictureRequest(std::string url) {
    HttpRequest request = Authorized(HttpRequest::Get(std::move(url)));
    request.receiver = ReplyReceiver::Image;
    request.withTexture = false;
    return request;
}

// Uses the overload that reports through an error code, so cleaning up cannot throw a filesystem
// error into the caller. A file that is already missing is no error and gives true.
bool RemoveFile(const std::filesystem::path& path, std::string_view warning) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error)
        Log::Warning(fmt::format("{}{}", warning, error.message()));
    return !error;
}

} // namespace

std::filesystem::path MediaService::CacheFolder() {
    return Files::DataDir() / "CrosspromoVideos";
}

// The digest gives any address a name of fixed length without characters that a file system
// refuses. The same address leads to the same file, while a changed query string leads to another.
// TrimCache recognises videos by this prefix and suffix, so the two must change together.
std::filesystem::path MediaService::CacheFileOf(std::string_view url) {
    std::string digest = Crypto::ToHex(Crypto::Md5(url));
    std::ranges::transform(digest, digest.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return CacheFolder() / ("video_" + digest + ".mp4");
}

// A quick plausibility check of size and leading bytes; nothing is decoded. A damaged file can
// pass it and is then caught when LoadVideo prepares the player.
bool MediaService::IsValidVideoFile(const std::filesystem::path& path) {
    try {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            Log::Warning("[MediaService] El archivo no existe: " + path.string());
            return false;
        }
        // This overload throws when the size cannot be read; the handler below turns that into
        // false.
        const std::uintmax_t size = std::filesystem::file_size(path);
        if (size < smallestValidBytes) {
            Log::Warning(fmt::format("[MediaService] Archivo demasiado pequeño: {} bytes", size));
            return false;
        }
        std::ifstream file(path, std::ios::binary);
        char header[12] = {};
        // A read that yields fewer than 12 bytes fails as a whole.
        if (!file.read(header, sizeof header)) {
            Log::Warning("[MediaService] No se pudieron leer los bytes del header");
            return false;
        }
        // Skips the first four bytes and turns the next eight into 16 digits, as many as the
        // longest known entry has.
        std::string digits = Crypto::ToHex(std::string_view(header + 4, 8));
        // The table is in upper case, and the comparison is case-sensitive.
        std::ranges::transform(digits, digits.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        Log::Info("[MediaService] Header del archivo: " + digits);
        for (const std::string_view known : mp4Headers)
            if (digits.starts_with(known))
                return true;
        Log::Warning("[MediaService] Header no válido para MP4");
        return false;
    } catch (const std::exception& error) {
        Log::Error(std::string("[MediaService] Error validando archivo de video: ") + error.what());
        return false;
    }
}

Task<> MediaService::LoadMedia(std::string url, MediaType mediaType, Success onSuccess, Error onError) {
    if (mediaType == MediaType::Image)
        co_await LoadImage(url, onSuccess, onError);
    else if (mediaType == MediaType::Video)
        co_await LoadVideo(url, onSuccess, onError);
}

// Makes a single attempt and caches nothing, unlike ImageService::GetCachedImage. Each path ends
// in exactly one of the two callbacks.
Task<> MediaService::LoadImage(std::string url, Success onSuccess, Error onError) {
    if (url.empty()) {
        onError("La URL de la imagen no es válida");
        co_return;
    }
    const HttpRequest request = PictureRequest(url);
    const HttpResponse response = co_await Http::Send(request);
    if (!response.IsSuccess()) {
        onError(response.error);
        co_return;
    }
    const Shared<Sprite> image = SpriteOf(response);
    // A reply can succeed and still hold no usable picture, so this is checked apart from the
    // request's result.
    if (!image) {
        onError("Error al cargar la textura");
        co_return;
    }
    onSuccess(LoadedMedia{.image = image});
}

// Makes space for a coming file of `room` bytes by walking the folder from newest to oldest and
// removing what does not fit. With a limit of 100, room for 30 and files of 40, 50 and 20, the 40
// stays (70 in all), the 50 goes (it would make 120) and the 20 stays (90). One large file thus
// does not doom the older, smaller ones behind it.
void MediaService::TrimCache(std::uintmax_t room) {
    try {
        struct Entry {
            std::filesystem::file_time_type time;
            std::uintmax_t size;
            std::filesystem::path path;
        };
        // Every file counts, so that what an interrupted download left behind is trimmed with the rest.
        std::vector<Entry> files;
        // Throws if the folder is missing, which is why LoadVideo creates it first. A failure here
        // is logged and does not stop the load.
        for (const auto& entry : std::filesystem::directory_iterator(CacheFolder()))
            if (entry.is_regular_file())
                files.push_back({entry.last_write_time(), entry.file_size(), entry.path()});
        std::ranges::sort(files, [](const Entry& a, const Entry& b) { return a.time > b.time; });
        // Starting from the coming file's size reserves its share of the limit.
        std::uintmax_t kept = room;
        std::size_t videos = 0;
        for (const Entry& file : files) {
            const std::string name = file.path.filename().string();
            // Files with other names are bound by the size limit alone and do not use up a video's
            // place.
            const bool video = name.starts_with("video_") && name.ends_with(".mp4");
            if (kept + file.size <= CACHE_LIMIT_BYTES && (!video || videos < keptVideos)) {
                kept += file.size;
                videos += video ? 1 : 0;
                continue;
            }
            RemoveFile(file.path, fmt::format("[MediaService] No se pudo eliminar el archivo {}: ", name));
        }
    } catch (const std::exception& error) {
        Log::Warning(std::string("[MediaService] Error al limpiar videos antiguos: ") + error.what());
    }
}

// Fetches the video into `file` and returns whether a non-empty file is there. It does not look at
// the content.
Task<bool> MediaService::DownloadVideo(std::string url, std::filesystem::path file) {
    for (int attempt = 1; attempt <= MAX_RETRIES; ++attempt) {
        // Clears what an earlier attempt left, so that the checks after the request look at this
        // attempt's file.
        if (std::filesystem::exists(file)) {
            std::error_code error;
            std::filesystem::remove(file, error);
            if (error)
                Log::Error("[MediaService] Error al eliminar archivo anterior: " + error.message());
            else
                Log::Info("[MediaService] Archivo anterior eliminado");
        }
        HttpRequest request = Authorized(HttpRequest::Get(url));
        request.receiver = ReplyReceiver::File;
        request.file = file;
        // The length declared to LoadVideo may be absent or wrong, so the transfer carries its own
        // bound.
        request.maxBytes = CACHE_LIMIT_BYTES;
        const HttpResponse response = co_await Http::Send(request);
        if (!response.IsSuccess()) {
            Log::Warning(fmt::format("[MediaService] Intento {} fallido. Error: {}, ResponseCode: {}", attempt,
                                     response.error, response.status));
            if (attempt <= 2) {
                Log::Info(fmt::format("[MediaService] Reintentando en {} segundos...", RETRY_DELAY));
                co_await Wait::Seconds(RETRY_DELAY);
            }
            continue;
        }
        std::error_code error;
        // A reply that succeeded without leaving a usable file also costs an attempt, but the next
        // one follows without a wait.
        if (!std::filesystem::exists(file, error)) {
            Log::Error("[MediaService] El archivo no existe después de la descarga");
            continue;
        }
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        // The error is tested first, because a failed call returns the largest possible number and
        // not zero.
        if (error || size == 0) {
            Log::Error("[MediaService] El archivo descargado está vacío");
            RemoveFile(file, "[MediaService] Error al eliminar archivo vacío: ");
            continue;
        }
        Log::Info(fmt::format("[MediaService] Video descargado: {} bytes", size));
        co_return true;
    }
    const std::string failure = fmt::format("La descarga falló después de {} intentos", MAX_RETRIES);
    Log::Error("[MediaService] " + failure);
    // Nothing may stay under the cache name after a failure, or the next load would find it there.
    if (std::filesystem::exists(file))
        RemoveFile(file, "[MediaService] Error al eliminar archivo: ");
    co_return false;
}

// Gets the file first, from the cache or by download, then builds a player and waits until it is
// prepared. Success hands over a prepared player; a file that cannot be prepared is deleted again.
Task<> MediaService::LoadVideo(std::string url, Success onSuccess, Error onError) {
    if (url.empty()) {
        onError("La URL del video no es válida");
        co_return;
    }
    std::error_code error;
    // An existing folder is no error here.
    std::filesystem::create_directories(CacheFolder(), error);
    if (error) {
        Log::Error("[MediaService] Error creando directorio: " + error.message());
        onError("Error creando directorio: " + error.message());
        co_return;
    }
    const std::filesystem::path file = CacheFileOf(url);
    bool cached = false;
    if (std::filesystem::exists(file, error)) {
        // A cached file is judged by size and header before any request is sent, so a good one is
        // used without the network.
        if (std::filesystem::file_size(file, error) > smallestCachedBytes && IsValidVideoFile(file)) {
            Log::Info("[MediaService] Video en caché válido, se usa el archivo existente");
            cached = true;
        } else {
            Log::Info("[MediaService] Video en caché corrupto o demasiado pequeño, se descarga de nuevo");
            RemoveFile(file, "[MediaService] Error al eliminar video corrupto: ");
        }
    }
    if (!cached) {
        // Asks for the headers first, so that an unreachable or oversized video is refused before
        // TrimCache gives up any cached file.
        const HttpResponse head = co_await Http::Send(Authorized(HttpRequest::Head(url)));
        if (!head.IsSuccess()) {
            onError("URL no accesible: " + head.error);
            co_return;
        }
        // Stays zero when the header is missing, is not a number or does not fit the type, since
        // from_chars then leaves it alone. Such a video passes the limit check, and no room is
        // reserved for it.
        std::uintmax_t length = 0;
        const std::string declared = head.Header("content-length");
        std::from_chars(declared.data(), declared.data() + declared.size(), length);
        if (length > CACHE_LIMIT_BYTES) {
            const std::string failure =
                fmt::format("El video ocupa {} bytes, más que el límite de la caché ({})", length, CACHE_LIMIT_BYTES);
            Log::Error("[MediaService] " + failure);
            onError(failure);
            co_return;
        }
        // Has to come before the download, because trimming afterwards could remove the new file
        // itself.
        TrimCache(length);
        if (!co_await DownloadVideo(url, file)) {
            Log::Error("[MediaService] Fallo en la descarga del video");
            onError("Fallo en la descarga del video");
            co_return;
        }
        if (!std::filesystem::exists(file, error) || std::filesystem::file_size(file, error) == 0) {
            Log::Error("[MediaService] No se pudo guardar el video o el archivo está vacío");
            onError("No se pudo guardar el video o el archivo está vacío");
            Log::Error("[MediaService] Falló la verificación del video");
            onError("Falló la verificación del video");
            co_return;
        }
    }

    // Declared outside the try block, so that the handler can destroy a half-built container and
    // the code below can use the player.
    Ref<SceneObject> container;
    Ref<VideoPlayer> player;
    try {
        container = SceneObject::Create("CrosspromoVideoContainer");
        // Waiting for the preparation takes many frames, and a scene change in between must not
        // take the player away.
        container->KeepAcrossLoads();
        const Ref<SceneObject> child = SceneObject::Create("TempVideoPlayer", container);
        player = child->Add<VideoPlayer>();
        player->SetLooping(false);
        player->SetFile(file);
    } catch (const std::exception& failure) {
        Log::Error(std::string("[MediaService] Error al crear VideoPlayer: ") + failure.what());
        onError(std::string("Error al crear VideoPlayer: ") + failure.what());
        // Still null when creating the container itself was what failed.
        if (container)
            container->Destroy();
        co_return;
    }

    // Shared with the handlers by value, because they stay subscribed after this coroutine has
    // returned and its locals are gone.
    const Shared<VideoPreparationState> state = MakeShared<VideoPreparationState>();
    player->OnPrepared.Subscribe(player.Get(), [state] { state->Prepared = true; });
    player->OnError.Subscribe(player.Get(), [state](const std::string& message) {
        Log::Error("[MediaService] Error al preparar el video: " + message);
        state->PrepareFailed = true;
    });
    // Called after both subscriptions, so that a result reported at once is not missed.
    player->Prepare();
    float waited = 0;
    // Looks once a frame until the player answers or the summed frame times reach 10 seconds. The
    // flags are read again after the loop, so a player that becomes ready in the last frame still
    // counts.
    while (!state->Prepared && !state->PrepareFailed && waited < preparationSeconds) {
        co_await Wait::NextFrame();
        waited += Time::DeltaTime();
    }
    if (state->Prepared && !state->PrepareFailed) {
        // The container is left alive here, since it carries the player that the receiver now
        // uses.
        onSuccess(LoadedMedia{.video = player});
        co_return;
    }
    Log::Error("[MediaService] La preparación del video falló");
    // The player goes with its container. Removing the file too makes the next load download it
    // afresh; after a timeout the same applies, even if the file was sound.
    container->Destroy();
    RemoveFile(file, "[MediaService] Error al eliminar archivo temporal: ");
    onError("La preparación del video falló");
}

namespace {
// Keyed by the full address. An entry holds a share of its sprite, which keeps the picture alive
// after its users let go.
std::unordered_map<std::string, Shared<Sprite>> cachedSprites;
} // namespace

Shared<Sprite> CacheManager::GetSprite(const std::string& url) {
    const auto found = cachedSprites.find(url);
    // Null stands for a miss, which GetCachedImage takes as the sign to download.
    return found == cachedSprites.end() ? nullptr : found->second;
}

void CacheManager::CacheSprite(const std::string& url, Shared<Sprite> image) {
    // Keeps the first sprite for an address. When two downloads of one picture overlap, the later
    // one changes nothing here, and its caller still gets the sprite it loaded.
    cachedSprites.try_emplace(url, std::move(image));
}

// Answers from the cache if it can, else tries up to MAX_RETRIES times. One attempt here covers up
// to three sends inside GetImage, so the two limits multiply.
Task<> ImageService::GetCachedImage(std::string url, std::function<void(Shared<Sprite>)> onSuccess,
                                    std::function<void(std::string)> onFailure) {
    if (url.empty()) {
        onFailure("La URL de la imagen no es válida");
        co_return;
    }
    if (const Shared<Sprite> cached = CacheManager::GetSprite(url)) {
        Log::Info("[ImageService] Sprite obtenido de cache");
        onSuccess(cached);
        co_return;
    }
    for (int attempt = 1; attempt <= MAX_RETRIES; ++attempt) {
        Log::Info(fmt::format("[ImageService] Intento {}/{} de descargar {}", attempt, MAX_RETRIES, url));
        Shared<Sprite> image;
        std::string failure;
        // The callbacks write to locals of this round. That works because the wait lasts until
        // GetImage has finished, before the locals end.
        co_await GetImage(
            url, [&image](Shared<Sprite> loaded) { image = std::move(loaded); },
            [&failure](std::string text) { failure = std::move(text); });
        if (image) {
            // Stored before the callback runs, so that a request for the same picture made from
            // within it finds the entry.
            CacheManager::CacheSprite(url, image);
            Log::Info("[ImageService] Imagen descargada exitosamente");
            onSuccess(image);
            co_return;
        }
        Log::Info(fmt::format("[ImageService] Intento {} fallido: {}", attempt, failure));
        // No wait follows the last attempt, as nothing comes after it.
        if (attempt < MAX_RETRIES)
            co_await Wait::Seconds(RETRY_DELAY);
    }
    Log::Error(fmt::format("[ImageService] No se pudo descargar la imagen después de {} intentos", MAX_RETRIES));
    onFailure("La descarga de la imagen falló después de varios intentos");
}

Task<> ImageService::GetImage(std::string url, std::function<void(Shared<Sprite>)> onSuccess,
                              std::function<void(std::string)> onFailure) {
    const HttpRequest request = PictureRequest(url);
    // The handlers capture parameters by reference, which holds as long as this call is awaited
    // and not detached.
    co_await requestHandler->SendRequest(
        request,
        [&](const HttpResponse& response) {
            try {
                // SendRequest does not repeat a reply that succeeded, so one without a usable
                // picture is left to the next attempt of GetCachedImage.
                if (!response.image) {
                    onFailure("Error en el tipo de respuesta");
                    return;
                }
                if (const Shared<Sprite> image = SpriteOf(response))
                    onSuccess(image);
                else
                    onFailure("Dimensiones de textura no válidas");
            } catch (const std::exception& error) {
                onFailure(std::string("Error procesando imagen: ") + error.what());
            }
        },
        [&](const HttpResponse* response) {
            // The pointer is null when there was no request to send, and an error text may be
            // empty; both get the general message.
            onFailure(response && !response->error.empty() ? response->error : "Error desconocido");
        },
        3);
}

} // namespace QCrosspromo::Services
