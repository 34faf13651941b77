/*
 * Hands each request straight to the model's dispatch, so a model with no answers left gives the
 * caller an empty result.
 */
#include "standin-model/inprocesscadstar.h"

namespace hexlet::cadstar {

namespace {

class InProcessChannel final : public Channel {
public:
    explicit InProcessChannel(std::shared_ptr<DesignModel> model) : model_(std::move(model)) {}
    std::optional<Reply> call(const Request& request) override { return model_->dispatch(request); }

private:
    // Shared, so the model lives at least as long as the channel.
    std::shared_ptr<DesignModel> model_;
};

}  // namespace

Application inProcessCadstar(std::shared_ptr<DesignModel> model)
{
    return applicationOn(std::make_shared<InProcessChannel>(std::move(model)));
}

}  // namespace hexlet::cadstar
