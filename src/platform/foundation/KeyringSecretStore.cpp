// Keyring jobs delete themselves once finished; each completion is called from the job's finished
// signal, which QtKeychain emits on the thread that started the job (the main thread).
#include "platform/foundation/KeyringSecretStore.h"

#include "platform/foundation/Bundle.h"

#include <qt6keychain/keychain.h>

namespace {

bool succeeded(const QKeychain::Job& job)
{
    return job.error() == QKeychain::NoError;
}

// Runs job and reports its outcome to done; missingIsFine: a key that holds nothing counts as a
// success (it is already removed).
void startJob(QKeychain::Job* job, const QString& key, bool missingIsFine,
              SecretStore::WriteCompletion done)
{
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished,
                     [missingIsFine, done = std::move(done)](QKeychain::Job* finished) {
                         const bool ok =
                             succeeded(*finished) ||
                             (missingIsFine && finished->error() == QKeychain::EntryNotFound);
                         if (done)
                             done(ok, ok ? QString() : finished->errorString());
                     });
    job->start();
}

} // namespace

KeyringSecretStore::KeyringSecretStore(QString service)
    : service_(service.isEmpty() ? Bundle::identifier() : std::move(service))
{
}

void KeyringSecretStore::writeSecret(const QString& key, const QString& secret,
                                     WriteCompletion done)
{
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setTextData(secret);
    startJob(job, key, false, std::move(done));
}

void KeyringSecretStore::readSecret(const QString& key, ReadCompletion done)
{
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished,
                     [job, done = std::move(done)](QKeychain::Job*) {
                         if (!done)
                             return;
                         if (succeeded(*job))
                             done(job->textData(), QString());
                         else
                             done(std::nullopt, job->errorString());
                     });
    job->start();
}

void KeyringSecretStore::removeSecret(const QString& key, WriteCompletion done)
{
    startJob(new QKeychain::DeletePasswordJob(service_), key, true, std::move(done));
}
