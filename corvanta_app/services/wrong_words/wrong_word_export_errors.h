#pragma once

#include "services/utils/app_exception.h"

namespace corvanta {

// An export that failed; the message is an interface text already resolved.
class WrongWordExportException : public AppException {
public:
    using AppException::AppException;
};

// A quiet stop asked for through the token: callers show nothing for it.
class WrongWordExportCancelledException : public WrongWordExportException {
public:
    WrongWordExportCancelledException();
};

// Bytes the codec cannot take as they are; the merge falls back to FFmpeg on it.
class WrongWordAudioFormatException : public AppException {
public:
    using AppException::AppException;
};

}  // namespace corvanta
