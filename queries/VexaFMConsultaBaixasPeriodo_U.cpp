// The desktop form of the write-offs query: the list, under it the allocation
// lines of the write-offs listed, and the total line at the bottom.

#include "Nutilformprocesso.h"
#include "TnFrmPowerParam.h"
#include "VexaDPConsultaBaixasPeriodo_U.h"

#include <QSplitter>

namespace
{

class TVexaFMConsultaBaixasPeriodo : public TnFrmPowerParam
{
public:
    TVexaFMConsultaBaixasPeriodo(TVexaDPConsultaBaixasPeriodo *dm, QWidget *pai) : TnFrmPowerParam(dm, pai), FConsulta(dm)
    {
    }

    void Configurar() override
    {
        AreaResultados()->addWidget(CriarGrade(&FConsulta->FDBGridDet, AreaResultados()));
        QWidget *total = CriarGrade(&FConsulta->FDBGridTotal, AreaResultados());
        total->setFixedHeight(total->fontMetrics().height() * 2 + 12);
        AreaResultados()->addWidget(total);
        AreaResultados()->setStretchFactor(1, 3);
        AreaResultados()->setStretchFactor(2, 2);
        Atualizar();
    }

private:
    TVexaDPConsultaBaixasPeriodo *FConsulta;
};

struct TRegistroFormBaixas {
    TRegistroFormBaixas()
    {
        Nutilformprocesso::RegistrarClasseFormProcesso<TVexaFMConsultaBaixasPeriodo, TVexaDPConsultaBaixasPeriodo>(
            QStringLiteral("TVexaFMConsultaBaixasPeriodo"));
    }
    ~TRegistroFormBaixas() { Nutilformprocesso::RemoverClasseFormProcesso(QStringLiteral("TVexaFMConsultaBaixasPeriodo")); }
} RegistroFormBaixasPeriodo;

} // namespace
