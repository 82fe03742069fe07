#include "Tests/Shaders/ProceduralSupport.h"

#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"

namespace ProceduralTests
{
ProceduralMaterial* MakeProceduralMaterial()
{
    Object* object = ProduceObject<ProceduralMaterial>(kMemBaseObject, kCreateObjectDefault);
    object->AssignNewInstanceID();
    object->Reset();
    return static_cast<ProceduralMaterial*>(object);
}

void DestroyProceduralMaterial(ProceduralMaterial* material) { DestroyObjectImmediate(material); }

SubstanceInput MakeInput(const char* name, int internalType, uint32_t flags)
{
    SubstanceInput input;
    input.name = name;
    input.internalType = internalType;
    input.flags = flags;
    return input;
}

TestWorker::TestWorker(ProceduralTextureQueueImpl& queue) : m_Queue(queue), m_Thread([this] { Run(); }) {}

TestWorker::~TestWorker()
{
    m_Stop.store(true);
    m_Queue.GetWorkerSemaphore().Signal();
    m_Thread.join();
}

void TestWorker::Run()
{
    while (!m_Stop.load())
    {
        m_Queue.GetWorkerSemaphore().WaitForSignal(0.01);
        m_Queue.ClearWorkerSignalled();
        while (ProceduralRequest* linking = m_Queue.TakeNextLinking())
        {
            {
                Mutex::AutoLock lock(SubstanceInputLock());
                std::vector<ProceduralMaterial*> alone{linking->material};
                PackSubstances(alone);
            }
            Generate(linking);
        }
        while (ProceduralRequest* request = m_Queue.TakeNextRequest())
            Generate(request);
    }
}

void TestWorker::Generate(ProceduralRequest* request)
{
    ProceduralMaterial* material = request->material;
    for (const auto& [name, value] : request->inputs)
        material->SetInputValue(name.c_str(), value);
    // One solid image per texture slot, coloured by the first input.
    uint8_t level = 0;
    {
        Mutex::AutoLock lock(SubstanceInputLock());
        if (!material->GetInputs().empty())
            level = uint8_t(int(material->GetInputs().front().value.scalar[0]) & 0xff);
    }
    for (ProceduralTexture* texture : material->GetTextures())
    {
        ProceduralImage image;
        image.width = image.height = 1;
        image.format = 4;
        image.pixels.assign(4, level);
        request->images[texture] = std::move(image);
    }
    m_Generated.fetch_add(1);
    m_Queue.PostResult(request);
}
} // namespace ProceduralTests
