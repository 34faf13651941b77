#pragma once
// Answers "is another instance of the program running for this user".

#include <QString>
#include <memory>

class QLockFile;

namespace hexlet {

class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    virtual bool anotherInstanceRunning() = 0;
};

// A lock file in the user's runtime folder, held for the life of the process.
class LockFileInstance final : public SingleInstance {
public:
    explicit LockFileInstance(QString lockPath = {});
    ~LockFileInstance() override;
    bool anotherInstanceRunning() override;

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool checked_ = false;
    bool other_ = false;
};

}  // namespace hexlet
