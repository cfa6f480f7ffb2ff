// The form of the merged assets query: the merged assets of the period, the
// title "Bens Aglutinados" and the sources of the merged asset selected above.

#include "Nutilformprocesso.h"
#include "TnFrmPowerParam.h"
#include "TnGradeDataSet.h"
#include "VexaDPConsultaAglutinacao_U.h"

#include <QLabel>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Hosts the merged assets query: the merged assets grid fills the upper pane of the results area,
// and the sources grid, under its title, fills the lower pane.
class TVexaFMConsultaAglutinacao : public TnFrmPowerParam
{
public:
    TVexaFMConsultaAglutinacao(TVexaDPConsultaAglutinacao *dm, QWidget *pai)
        : TnFrmPowerParam(dm, pai, false), FConsulta(dm)
    {
    }

    void Configurar() override
    {
        // The merged assets grid is created first, so Grades() returns it at index 0; the lower
        // pane is built after it.
        QWidget *bens = CriarGrade(&FConsulta->nDBGridBemAglutinado, AreaResultados());
        bens->setObjectName(QStringLiteral("nDBGridBemAglutinado"));
        AreaResultados()->addWidget(bens);
        auto *baixo = new QWidget(AreaResultados());
        auto *v = new QVBoxLayout(baixo);
        v->setContentsMargins(0, 0, 0, 0);
        auto *titulo = new QLabel(QStringLiteral("Bens Aglutinados"), baixo);
        titulo->setObjectName(QStringLiteral("lblInformacaoItensAglutinados"));
        titulo->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
        v->addWidget(titulo);
        QWidget *itens = CriarGrade(&FConsulta->nDBGridItensBemAglutinado, baixo);
        itens->setObjectName(QStringLiteral("nDBGridItensBemAglutinado"));
        // Stretch 1 gives the sources grid all the height the title label leaves.
        v->addWidget(itens, 1);
        AreaResultados()->addWidget(baixo);
        // The sources follow the merged asset selected above.
        QTableView *grade = Grades().value(0);
        // Grades().value(0) yields null when no grid exists, so the link is made only when a grid
        // and its selection model are present.
        if (grade && grade->selectionModel())
            connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this](const QModelIndex &i) {
                        // The sources reload only when the merged assets model reaches the new
                        // row. If that move fails, the sources of the previous asset stay on
                        // screen.
                        if (ModeloGrade(0)->IrParaLinha(i.row()))
                            ModeloGrade(1)->Recarregar();
                    });
        // Runs after both grids and the selection link exist, so the first load uses the finished
        // layout.
        Atualizar();
    }

private:
    TVexaDPConsultaAglutinacao *FConsulta;
};

// A static object: its constructor registers the form class with the data module it edits, under
// the form's name, and its destructor removes that name at shutdown.
struct TRegistroFormAglutinacao {
    TRegistroFormAglutinacao()
    {
        Nutilformprocesso::RegistrarClasseFormProcesso<TVexaFMConsultaAglutinacao, TVexaDPConsultaAglutinacao>(
            QStringLiteral("TVexaFMConsultaAglutinacao"));
    }
    ~TRegistroFormAglutinacao() { Nutilformprocesso::RemoverClasseFormProcesso(QStringLiteral("TVexaFMConsultaAglutinacao")); }
} RegistroFormAglutinacao;

} // namespace
